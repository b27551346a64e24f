// Reading the text sources of sounds: a line "sound NAME SECONDS [peak=P] [seed=N]" starts a
// sound, each following line names one layer and its values ("tone freq=660 to=880 amp=0.5
// decay=0.1 wave=triangle"); a "#" at the start of a word starts a comment. Errors name the file and line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/synth.h"

namespace zv::soundgen {

// The sound recipes of one source text; false with the error when a line is wrong.
bool ParseSounds(std::string_view text, const std::string& fileName, std::vector<TSoundRecipe>& out,
                 std::string& error);

// "key=value" into the layer (numbers, and `wave` as text); false when malformed.
bool ParseLayerValue(std::string_view item, TLayer& layer);

// The line up to a "#" that starts a word (a note such as F#4 keeps its sharp).
std::string_view StripComment(std::string_view line);

// Splits a line at blanks.
std::vector<std::string> Words(std::string_view line);

}  // namespace zv::soundgen
