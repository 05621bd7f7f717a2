#pragma once

#include <string>
#include <string_view>

namespace lumigraf::editor {

// Whether a file takes part in the library: its extension in lower case, followed by
// ";", occurs in the open dialog's picture filter. An extension that stands only last
// in a group of the filter (".jif", ".iev") is therefore left out.
bool isLibraryPicture(std::string_view path);

// The open dialog's picture filter as a Qt file dialog takes it: one
// "Caption (*.a *.b)" entry per group, joined by ";;".
std::string libraryDialogFilter();

} // namespace lumigraf::editor
