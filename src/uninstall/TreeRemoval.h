#pragma once

#include <string>
#include <vector>

namespace lumigraf::uninstall {

// Deletes `name` in the folder open as `folder`, a folder with all it holds, through
// file descriptors: each folder is opened without following a link and its entries
// are deleted relative to it, so what was checked is what is deleted even when
// someone swaps a folder for a link meanwhile; a link is deleted as a link. A file
// system mounted inside (a bind mount included) is never entered: it is left, with
// the folder above it, and its path, `shown` + "/...", noted in `leftMounts`. What
// cannot be deleted is passed over. True when `name` is gone.
bool removeTreeAt(int folder, const std::string& name, const std::string& shown,
                  std::vector<std::string>& leftMounts);

} // namespace lumigraf::uninstall
