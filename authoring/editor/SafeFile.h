#pragma once
// Writing a designer's files so that nothing is lost: the new text goes to a temporary file
// beside the target, is flushed to the disk and renamed over it, so a crash or a full disk leaves
// the old file whole. A symbolic link is written through (the link stays, its target changes), an
// existing file keeps its mode, and what is not a regular file is refused.
#include <string>

namespace authoring {

// False with the reason in `why` ("permission denied", "disk full", "not a regular file", ...).
bool WriteFileSafely(const std::string& path, const std::string& text, std::string& why);

// The file a write to `path` lands in: the end of its chain of symbolic links.
std::string ResolveLinks(const std::string& path);

// errno as a short reason for a message.
std::string ErrnoReason(int error);

}  // namespace authoring
