#pragma once

#include "LibraryStrip.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "editor/library/WatermarkLibrary.h"

#include <QDialog>
#include <QScrollArea>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace lumigraf {

// The watermark library (vudizivod_Form): a modal dialog that shows the pictures of
// one category as a strip of thumbnails drawn by a worker thread, and lets the user
// pick one, add pictures to the "User" category or delete the selected one. After it
// closed, ChosenVudizivod() is the chosen file, empty when none was chosen.
class Twatermark_Form : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kOpenTitle = "Load Vudizivod.";

    // The categories lie in "Example" inside programFolder.
    explicit Twatermark_Form(QWidget* parent, const std::string& programFolder);
    ~Twatermark_Form() override;

    const std::string& ChosenVudizivod() const { return m_library.ChosenVudizivod(); }
    editor::WatermarkLibrary& library() { return m_library; }

    // OpenImageEnDialog1: the picture to add; empty when the user cancels.
    std::function<QString()> askPicture;
    // The standard Yes/No message box; true for Yes.
    std::function<bool(const QString& caption, const QString& text)> askYesNo;

    TKvoButton& categoryButton(int category) { return *m_categories.at(std::size_t(category)); }
    TKvoButton& addButton() { return m_add; }
    TKvoButton& deleteButton() { return m_delete; }
    TKvoImage& okButton() { return m_ok; }
    TKvoImage& cancelButton() { return m_cancel; }
    TKvoButton& closeButton() { return m_close; }
    LibraryStrip& strip() { return m_strip; }
    QScrollArea& scrollBox() { return m_scroll; }

    // The buttons' commands.
    void chooseCategory(int category);
    void addPicture();
    void deleteSelected();
    void confirm();

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeControls();
    void stripArrived();
    void showCategory();
    void turnWheel(int notches);
    void report(const std::exception& error);

    editor::WatermarkLibrary m_library;
    BackgroundPicture m_background{this};
    std::array<std::unique_ptr<TKvoButton>, editor::kCategoryCount> m_categories;
    QScrollArea m_scroll{this}; // SCROLLBOX1 with bsSkinScrollBar1
    LibraryStrip m_strip;
    TKvoButton m_add{this};    // KvoButton11
    TKvoButton m_delete{this}; // KvoButton12
    TKvoImage m_ok{this};
    TKvoImage m_cancel{this};
    TKvoButton m_close{this}; // KvoButton0
};

} // namespace lumigraf
