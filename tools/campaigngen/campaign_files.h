// The campaign sources of a source tree as files: content/campaigns/shapes.txt with
// classic.txt and stacker.txt expanded together, and the generated descriptions of
// content/levels/ that no source makes any more.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/campaigngen/campaign_source.h"

namespace zv::campaigngen {

bool ExpandCampaignSources(const std::filesystem::path& sourceDir, std::vector<TGeneratedFile>& levels,
                           std::vector<TGeneratedFile>& episodes, std::string& error);

// Descriptions in content/levels/ that carry kGeneratedMark but are not in `made`.
std::vector<std::string> StaleGeneratedLevels(const std::filesystem::path& sourceDir,
                                              const std::set<std::string>& made);

}  // namespace zv::campaigngen
