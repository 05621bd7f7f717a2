/*
 * Answers a screen reader's questions about the strip directly from the strip and its library, so
 * names, count and selection are current at each query. Rows here are picture indexes, and
 * childAt() turns a screen position into one.
 */
#include "LibraryStripAccessible.h"

#include "LibraryStrip.h"

#include <filesystem>

namespace lumigraf {

LibraryStripAccessible::LibraryStripAccessible(LibraryStrip* strip)
    : PaintedRowsAccessible(strip) {}

const LibraryStrip& LibraryStripAccessible::strip() const {
    return *static_cast<const LibraryStrip*>(widget());
}

int LibraryStripAccessible::rowCount() const {
    return strip().library().count();
}

QString LibraryStripAccessible::rowName(int row) const {
    // A row that no longer exists gets an empty name instead of reaching path() with a bad index.
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const std::filesystem::path path(strip().library().path(row));
    return QString::fromStdString(path.filename().string());
}

bool LibraryStripAccessible::rowSelected(int row) const {
    return strip().library().hasSelection() && strip().library().SelectedIndex() == row;
}

QRect LibraryStripAccessible::rowPlace(int row) const {
    return LibraryStrip::boxRect(row);
}

QAccessibleInterface* LibraryStripAccessible::childAt(int x, int y) const {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    // pictureAt() looks at x alone, so points above or below the strip are ruled out here.
    if (!widget()->rect().contains(local)) {
        return nullptr;
    }
    const int index = strip().pictureAt(local.x());
    return index >= 0 ? child(index) : nullptr;
}

void installLibraryStripAccessible() {
    // Each strip's constructor calls this, but the factory must be registered once.
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(
            imagelist::paintedRowsFactory<LibraryStrip, LibraryStripAccessible>);
        installed = true;
    }
}

} // namespace lumigraf
