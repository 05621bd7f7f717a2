/*
 * A miniature installation of tiny files is laid out in a temporary folder, for the uninstaller
 * tests to delete from. The constructor builds it completely except for Uninstall.txt, so a test
 * calls writeList before it loads the list.
 */
#include "FakeInstallation.h"

#include <fstream>

namespace lumigraf::test {

namespace fs = std::filesystem;

// Missing parent folders are made, and an existing file is replaced. The stream is a temporary
// that closes at the end of its statement, so the text is written when this returns.
void touch(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

FakeInstallation::FakeInstallation() {
    touch(folder() / "LumigrafSoftware");
    touch(folder() / "lumigraf-cli");
    touch(folder() / "lumigraf-uninstall");
    touch(folder() / "help" / "index.html");
    touch(folder() / "Texture" / "oak.jpg");
    touch(victim());
    fs::create_directories(prefix() / "bin");
    // The targets are relative to bin, so they hold under whatever prefix the temporary folder
    // gives.
    fs::create_symlink("../lib/lumigraf/LumigrafSoftware", prefix() / "bin" / "lumigraf");
    fs::create_symlink("../lib/lumigraf/lumigraf-cli", prefix() / "bin" / "lumigraf-cli");
    touch(menuEntry());
    touch(prefix() / "share/applications/other.desktop");
    touch(prefix() / "share/icons/hicolor/48x48/apps/io.github.lumigraf.Lumigraf.png");
    touch(prefix() / "share/metainfo/io.github.lumigraf.Lumigraf.metainfo.xml");
    touch(prefix() / "share/man/man1/lumigraf-cli.1.gz");
}

fs::path FakeInstallation::menuEntry() const {
    return prefix() / "share/applications/io.github.lumigraf.Lumigraf.desktop";
}

void FakeInstallation::writeList(const std::vector<std::string>& lines) const {
    std::string text = "Vexo Photo Editor Uninstall\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    touch(folder() / "Uninstall.txt", text);
}

} // namespace lumigraf::test
