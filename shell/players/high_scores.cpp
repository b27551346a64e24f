// High-score tables, their file and the players' temporary entries.
#include "shell/players/high_scores.h"

#include <algorithm>

#include "core/files/file_save.h"
#include "core/files/scrambler.h"
#include "core/text_helpers.h"
#include "shell/players/players_file.h"

namespace zv {

namespace {

// The text between the two double quotes after `name=` (looked for from `from` on), or
// nothing; `after` is where the closing quote ends.
bool QuotedValue(std::string_view line, std::string_view name, std::string& value,
                 size_t from = 0, size_t* after = nullptr) {
  // The key carries the opening quote, so `name=` without quotes never matches; the value ends at
  // the next double quote, so it cannot itself hold one.
  const std::string key = std::string(name) + "=\"";
  const size_t start = line.find(key, from);
  if (start == std::string_view::npos) return false;
  const size_t first = start + key.size();
  const size_t end = line.find('"', first);
  if (end == std::string_view::npos) return false;
  value = std::string(line.substr(first, end - first));
  if (after != nullptr) *after = end + 1;
  return true;
}

// The score is looked for after the name's value, so that a name ending in "score=" is not
// taken for the score; a line that gives the score first is read too.
bool NameAndScore(std::string_view line, std::string& name, std::string& score) {
  size_t nameEnd = 0;
  if (!QuotedValue(line, "name", name, 0, &nameEnd)) return false;
  // For `<HighClassic score="7" name="Ann" />` the search after the name fails, and the second
  // search from the start finds 7.
  return QuotedValue(line, "score", score, nameEnd) || QuotedValue(line, "score", score);
}

bool WholeNumber(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  // One leading sign is allowed; a lone sign, an empty text or any other character, spaces
  // included, gives false.
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Stopping once the magnitude passes 2147483648 keeps v * 10 from overflowing and still lets
    // "-2147483648" through; the sign is applied before the range check, so "+2147483648" fails.
    if (v > INT32_MAX + int64_t{1}) return false;
  }
  if (text[0] == '-') v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool IsTrueText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("true") != std::string::npos;
}

}  // namespace

int32_t AddHighScore(THighScores& table, std::string name, int32_t score, bool temporary) {
  // The entry goes before the first strictly lower score: for 90, 50, 50, 10, adding 50 lands at
  // index 3, the index returned.
  const auto at = std::find_if(table.begin(), table.end(),
                               [&](const THighScore& e) { return e.Score < score; });
  const auto placed = table.insert(at, THighScore{std::move(name), score, temporary});
  return static_cast<int32_t>(placed - table.begin());
}

std::string HighScoreLine(const THighScore& entry, bool stacker) {
  return std::string(stacker ? "<HighStacker" : "<HighClassic") + " name=\"" + entry.Name +
         "\" score=\"" + std::to_string(entry.Score) + "\" />";
}

int32_t ReadHighScoresText(std::string_view text, THighScoreTables& tables) {
  tables.Classic.clear();
  tables.Stacker.clear();
  int32_t bad = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    // Each line is unrotated on its own before it is parsed.
    const std::string line = UnshiftText(text.substr(pos, end - pos));
    pos = end + 1;
    // CR LF counts as one break; a lone CR or a lone LF also ends a line.
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    // Empty lines are never counted as damaged; the empty piece after a final break ends the loop.
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    THighScores* table = line.find("HighClassic") != std::string::npos   ? &tables.Classic
                         : line.find("HighStacker") != std::string::npos ? &tables.Stacker
                                                                         : nullptr;
    std::string name, scoreText;
    int32_t score = 0;
    // A line is damaged when it names neither kind, lacks a quoted name or score, or its score is
    // no whole 32-bit number; "HighClassic" is tested first, so a line naming both goes to
    // Classic.
    if (table == nullptr || !NameAndScore(line, name, scoreText) || !WholeNumber(scoreText, score)) {
      ++bad;
    } else {
      // Entries keep file order, unsorted, and none of them is temporary.
      table->push_back({name, score, false});
    }
    if (end == text.size()) break;
  }
  return bad;
}

std::string HighScoresText(const THighScoreTables& tables) {
  std::string text;
  for (const bool stacker : {false, true})
    for (const THighScore& e : stacker ? tables.Stacker : tables.Classic)
      if (!e.Temporary) text += ShiftText(HighScoreLine(e, stacker)) + "\r\n";
  return text;
}

THighScoresRead LoadHighScores(const std::filesystem::path& file, THighScoreTables& tables,
                               std::string& error) {
  tables = {};
  std::error_code ec;
  // `exists` with an error code gives false when the check itself fails, so such a file is
  // reported Missing.
  if (!std::filesystem::exists(file, ec)) return THighScoresRead::Missing;
  std::string text;
  if (!ReadWholeFile(file, text, &error)) return THighScoresRead::Unreadable;
  const int32_t bad = ReadHighScoresText(text, tables);
  if (bad == 0) return THighScoresRead::Read;
  // Two bad lines give "HighScores.dat: 2 damaged line(s)"; the tables keep the lines that parsed.
  error = file.filename().string() + ": " + std::to_string(bad) + " damaged line(s)";
  return THighScoresRead::Unreadable;
}

bool SaveHighScores(const std::filesystem::path& file, const THighScoreTables& tables,
                    std::string& error) {
  return SaveFileAtomically(file, HighScoresText(tables), &error);
}

void AddPlayersHighScores(const TKelXMLTag& root, THighScoreTables& tables) {
  for (int32_t i = 0; i < PlayerCount(root); ++i) {
    const TKelXMLTag* player = PlayerAt(root, i);
    const TKelXMLTag* state = player->FindTag("CurrentState");
    if (state == nullptr) continue;
    for (const bool stacker : {false, true}) {
      const TKelXMLTag* prev = state->FindTag(stacker ? "PrevScoreStacker" : "PrevScore");
      const TKelXMLTag* flag = state->FindTag(stacker ? "HighScoreStacker" : "HighScoreClassic");
      // Only the exact text "0" counts as no score; a missing score or flag, or a flag without
      // "true" in any case, also skips the mode.
      if (prev == nullptr || prev->Text == "0" || flag == nullptr || !IsTrueText(flag->Text))
        continue;
      // Marked temporary, the entry is listed by score but HighScoresText never writes it.
      AddHighScore(tables.Of(stacker), PlayerName(*player), ParseInt(prev->Text), true);
    }
  }
}

void ClearPlayersHighScoreFlags(TKelXMLTag& root, bool stacker) {
  const char* name = stacker ? "HighScoreStacker" : "HighScoreClassic";
  for (int32_t i = 0; i < PlayerCount(root); ++i) {
    TKelXMLTag* state = PlayerAt(root, i)->FindTag("CurrentState");
    if (state == nullptr) continue;
    // A player with a state but no flag gets one set to "False".
    if (TKelXMLTag* flag = state->FindTag(name))
      flag->SetText("False");
    else
      state->AddTag(name, "False");
  }
}

}  // namespace zv
