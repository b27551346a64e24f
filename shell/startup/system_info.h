// The description of the machine that start-up writes to the log: the operating system (kernel
// name and release with the distribution's name), the processor's brand name and the physical
// memory. Each text is empty when the system does not tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

std::string OperatingSystemDescription();
std::string ProcessorName();
// Total physical memory in bytes; 0 when unknown.
uint64_t TotalMemoryBytes();

// PRETTY_NAME of an os-release text, without its quotes; empty when missing.
std::string OsReleasePrettyName(std::string_view osRelease);

}  // namespace zv
