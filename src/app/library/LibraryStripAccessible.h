#pragma once

#include "imagelist/view/PaintedRowsAccessible.h"

namespace lumigraf {

class LibraryStrip;

// What screen readers see of the strip: a list whose items are its pictures, each
// named by its file name and marked selected as the mark shows. The pictures lie
// side by side, so the one under a point is found by its x.
class LibraryStripAccessible : public imagelist::PaintedRowsAccessible {
public:
    explicit LibraryStripAccessible(LibraryStrip* strip);

    int rowCount() const override;
    QString rowName(int row) const override;
    bool rowSelected(int row) const override;
    QRect rowPlace(int row) const override;
    // The strip is one row high: only childAt can tell its pictures apart.
    int rowAt(int) const override { return -1; }
    QAccessibleInterface* childAt(int x, int y) const override;

    const LibraryStrip& strip() const;
};

// Registers the factory that gives every LibraryStrip the interface above.
void installLibraryStripAccessible();

} // namespace lumigraf
