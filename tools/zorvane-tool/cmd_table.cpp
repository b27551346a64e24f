// The command table of zorvane-tool and the dispatch with --help for each command.
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

// Builds the table once, on the first call, as a function-local static, and hands out the same
// vector to every caller. PrintToolHelp lists the commands in this order, and RunTool searches
// them in this order. Each help text is printed exactly as written after the usage and summary
// lines, so it ends with its own newline.
const std::vector<Command>& Commands() {
  static const std::vector<Command> table = {
      {"pack", "pack DIR OUT", "write an archive holding every file of DIR",
       "Every regular file directly in DIR becomes one entry (folders below it are not entered;\n"
       "each one left out is named on standard error),\n"
       "in name order. Entries whose names end in \"aim\" get kind 1, the others kind 2.\n"
       "Names longer than 32 characters are refused.\n",
       RunPack},
      {"list", "list ARCHIVE", "print name, kind and size of each entry",
       "One line per entry, in directory order: the name, the kind word and the size in bytes,\n"
       "separated by tabs. Control characters in names are shown as '?'. An archive with an\n"
       "entry past the end of the file is refused.\n",
       RunList},
      {"extract", "extract ARCHIVE DIR [NAME...] [--force]", "write entries of an archive into DIR",
       "Writes every entry, or only the named ones (names ignore case), as files in DIR.\n"
       "DIR is created when missing. Entry names that are not plain file names are refused.\n"
       "Files that already exist in DIR are not replaced (nothing is written) unless --force\n"
       "is given.\n",
       RunExtract},
      {"xml", "xml FILE", "read FILE as XML and print what the writer writes for it",
       "Reads FILE with the game's XML reader and prints exactly the bytes the game's writer\n"
       "would save for the tree it read (lines end with CR LF).\n",
       RunXml},
      {"scramble", "scramble FILE KEY", "print the scrambled bytes of FILE",
       "Scrambles FILE in 8-byte blocks with KEY (its first 8 characters count; the players\n"
       "file uses the key mkpqa71>) and writes the bytes to standard output.\n",
       RunScramble},
      {"unscramble", "unscramble FILE KEY", "print the unscrambled bytes of FILE",
       "The inverse of scramble (the same transform): writes the plain bytes to standard output.\n",
       RunUnscramble},
      {"level", "level check FILE", "let a bot play a level file and tell whether it wins",
       "Reads FILE as the game reads a level and prints its kind, zones, frags and piece\n"
       "weights; then a bot plays it headless by the rules (a new piece every AddFishka ms, the\n"
       "tray lost after TimerLose ms full, a bonus level's clock). Exit 0 when the bot wins,\n"
       "1 when it cannot, 2 when the file cannot be read.\n"
       "  --pieces FILE   build the geometry from a piece description (content/geometry/pieces.txt)\n"
       "  --geometry DIR  read the geometry set SqrTri2 from DIR (default: the build's content/)\n"
       "  --seed N        the random seed of the play (default 1)\n",
       RunLevelCheck},
      {"pack-level", "pack-level OUT.xml LEVEL...", "make a level pack from level files",
       "Reads each LEVEL file as the game reads a level and writes it into the level pack OUT.xml\n"
       "with the game's pack writer; the pack's name is OUT without \".xml\". Copy the pack into\n"
       "the folder levelspacks of the user folder (~/.local/share/zorvane) to play it from the\n"
       "title's level list. A level's name in the pack is its Title, else its file name; a name\n"
       "given twice gets \" (2)\", \" (3)\"... Nothing is written when a level cannot be read or\n"
       "does not suit the pack (bonus levels, Classic levels in a Stacker pack and the reverse).\n"
       "  --type T        Classic or Stacker (default: the type of the first level)\n"
       "  --author NAME   the pack's author\n"
       "  --add           put the levels into the existing pack OUT.xml (a level of the same\n"
       "                  name is replaced); without it an existing OUT.xml is refused\n"
       "  --pictures DIR  a level's background found in DIR is kept in the pack, so the pack\n"
       "                  carries it; others come from the game's archive by name\n"
       "  --pieces FILE, --geometry DIR  the geometry, as for level check\n",
       RunPackLevel},
      {"sound", "sound FILE [-o OUT.wav]", "render a sound or a music module to a WAV file",
       "Decodes FILE as the game does (OGG Vorbis or WAV sounds; XM, IT, S3M, MOD or MO3\n"
       "modules) and writes it as 16-bit stereo WAV at 44.1 kHz: the whole sound, or one pass\n"
       "of the module. Prints its length, peak and loudness (RMS), in dBFS.\n"
       "  -o FILE        the WAV file (default: FILE's name with .wav, in the current folder)\n"
       "  --seconds N    render N seconds (a module then loops as in the game)\n"
       "  --table        write nothing; print a Markdown table of the measures of every FILE\n",
       RunSound},
      {"effect", "effect FILE [--frames N] [--out DIR]", "describe an effect file and render its first frames",
       "Reads FILE as the game reads an effect and prints its functions, morphs, particles,\n"
       "systems and lifetime. With --out it runs the effect through the game's effects manager and\n"
       "writes its first frames as DIR/frame000.png, frame001.png, ... over the night board.\n"
       "  --frames N      how many frames (default 10)\n"
       "  --step MS       milliseconds between frames (default 100)\n"
       "  --at X,Y        where the effect starts (default 400,300; the title's and the title\n"
       "                  buttons' effects use screen positions: give 0,0)\n"
       "  --pictures DIR  the particle pictures (default: the build's content/ folder)\n",
       RunEffect},
  };
  // The reference stays valid for the rest of the program, because the table is static.
  return table;
}

namespace {

// Prints one line per command: two spaces, the usage padded to a 32-character column, then the
// summary.
void PrintToolHelp(std::ostream& out) {
  out << "Usage: zorvane-tool COMMAND [ARGS...]\n"
         "Tools for people who make content and mods for Zorvane.\n\nCommands:\n";
  for (const Command& c : Commands()) {
    // The usage is copied into a std::string only so that its length can be measured for the
    // padding.
    std::string u = c.usage;
    // A usage shorter than 32 characters is padded up to 32, so "pack DIR OUT" (12 characters)
    // gets 20 spaces. A usage of 32 characters or more gets a single space, so "effect FILE
    // [--frames N] [--out DIR]" (36 characters) runs past the column.
    out << "  " << u << std::string(u.size() < 32 ? 32 - u.size() : 1, ' ') << c.summary
        << "\n";
  }
  out << "\n'zorvane-tool COMMAND --help' tells more about a command.\n";
}

}  // namespace

// Only the first word picks the command; the rest go to it unchanged. The exit code is 0 for help
// or success, 1 for an unknown or missing command, and otherwise whatever the command returns.
int RunTool(const Args& words, std::ostream& out, std::ostream& err) {
  // A bare call is a usage error, so the tool help goes to err and the exit code is 1.
  if (words.empty()) {
    PrintToolHelp(err);
    return 1;
  }
  // Asking for help is not an error, so the tool help goes to out with exit code 0. It is
  // recognised only as the first word; "help" is not accepted after a command name.
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintToolHelp(out);
    return 0;
  }
  // The lookup is an exact, case-sensitive match on the name, and the first matching entry runs.
  for (const Command& c : Commands()) {
    if (words[0] != c.name) continue;
    Args rest(words.begin() + 1, words.end());
    // "--help" or "-h" anywhere after the command name shows the help instead of running the
    // command. This holds even where the word would be an option's value, such as "-o -h".
    for (const std::string& w : rest) {
      if (w == "--help" || w == "-h") {
        // A full stop is added after the summary, and a blank line separates it from the help
        // text.
        out << "Usage: zorvane-tool " << c.usage << "\n" << c.summary << ".\n\n" << c.help;
        return 0;
      }
    }
    // A std::exception that escapes a command becomes one error line naming the command and exit
    // code 1, instead of ending the process. Exceptions of other types still propagate.
    try {
      return c.run(rest, out, err);
    } catch (const std::exception& e) {
      err << "zorvane-tool " << c.name << ": " << e.what() << "\n";
      return 1;
    }
  }
  // Reached only when no table entry matched the first word.
  err << "zorvane-tool: unknown command '" << words[0] << "' (see zorvane-tool --help)\n";
  return 1;
}

}  // namespace zv::tool
