/*
 * Connects the library model to a strip of pictures, a scroll bar and a set of buttons. Commands
 * go to the model first, and showCategory() then brings the buttons, strip and scroll position in
 * line with it. Finished pictures come from a worker thread through a queued call to
 * stripArrived(), so widgets are touched on the window's thread alone. Confirming and rejecting
 * both end in done(), which stops the drawing before the dialog closes.
 */
#include "Twatermark_Form.h"

#include "LibraryLayout.h"
#include "app/dialogs/DialogButtons.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "editor/library/LibraryFilter.h"
#include "editor/library/StripGeometry.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollBar>

namespace lumigraf {

namespace layout = LibraryLayout;

Twatermark_Form::Twatermark_Form(QWidget* parent, const std::string& programFolder)
    : QDialog(parent),
      // Runs on the worker's thread: only posts the hand-over to this window's thread.
      m_library(programFolder,
                [this] {
                    QMetaObject::invokeMethod(
                        this, [this] { stripArrived(); }, Qt::QueuedConnection);
                }),
      m_strip(nullptr, m_library) {
    setObjectName("vudizivod_Form");
    setWindowTitle("Vudizivod Library");
    setModal(true);
    makeBorderless(*this, layout::Window);
    m_background.setPicture(artwork("library_background"));
    askPicture = [this] {
        return QFileDialog::getOpenFileName(this, kOpenTitle, QString(),
                                            QString::fromStdString(editor::libraryDialogFilter()));
    };
    askYesNo = [this](const QString& caption, const QString& text) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // The model's question goes through the form's askYesNo member at the time of the call, so a
    // function assigned later takes effect. With no function set, the answer is No.
    m_library.askYesNo = [this](std::string_view caption, std::string_view text) {
        return askYesNo && askYesNo(QString::fromUtf8(caption.data(), qsizetype(caption.size())),
                                    QString::fromUtf8(text.data(), qsizetype(text.size())));
    };
    placeControls();
}

Twatermark_Form::~Twatermark_Form() {
    // No drawn picture may be handed to a window that is going.
    m_library.stopDrawing();
}

void Twatermark_Form::placeControls() {
    for (int i = 0; i < editor::kCategoryCount; ++i) {
        const auto& category = editor::kLibraryCategories[std::size_t(i)];
        auto button = std::make_unique<TKvoButton>(this);
        button->setObjectName(
            QString::fromUtf8(category.button.data(), qsizetype(category.button.size())));
        button->setAccessibleName(
            QString::fromUtf8(category.folder.data(), qsizetype(category.folder.size())));
        // The artwork is numbered from 1, the categories from 0: category 0 takes
        // library_category1.
        button->setPicture(artwork(QString("library_category%1").arg(i + 1)));
        button->move(layout::categoryPlace(i));
        connect(button.get(), &TKvoButton::clicked, this, [this, i] { chooseCategory(i); });
        m_categories[std::size_t(i)] = std::move(button);
    }

    m_scroll.setObjectName("SCROLLBOX1");
    m_scroll.setAccessibleName("Vudizivod pictures");
    m_scroll.setGeometry(layout::StripBox);
    m_scroll.setFrameShape(QFrame::NoFrame);
    m_scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll.horizontalScrollBar()->setObjectName("bsSkinScrollBar1");
    m_scroll.horizontalScrollBar()->setAccessibleName("Scroll the pictures");
    m_scroll.viewport()->setStyleSheet("background: white;");
    // The scroll area becomes the strip's parent although the strip is a member. This works
    // because m_strip is declared after m_scroll: it is destroyed first and leaves its parent
    // before that deletes its children.
    m_scroll.setWidget(&m_strip);
    m_strip.setMark(artwork("library_mark"), artwork("library_mark_mask"));
    connect(&m_strip, &LibraryStrip::chosen, this, &Twatermark_Form::confirm);
    connect(&m_strip, &LibraryStrip::wheelTurned, this, &Twatermark_Form::turnWheel);

    m_add.setObjectName("KvoButton11");
    m_add.setAccessibleName("Add");
    m_add.setPicture(artwork("library_add"));
    m_add.move(layout::AddPlace);
    connect(&m_add, &TKvoButton::clicked, this, &Twatermark_Form::addPicture);
    m_delete.setObjectName("KvoButton12");
    m_delete.setAccessibleName("Delete");
    m_delete.setPicture(artwork("library_delete"));
    m_delete.move(layout::DeletePlace);
    connect(&m_delete, &TKvoButton::clicked, this, &Twatermark_Form::deleteSelected);

    const SpriteSheet sheet = editorButtonSheet();
    m_ok.setObjectName("OK_button");
    m_ok.setAccessibleName("OK");
    m_ok.setSheet(sheet, EditorButtonRow::Ok);
    m_ok.move(layout::OkPlace);
    connect(&m_ok, &TKvoImage::triggered, this, &Twatermark_Form::confirm);
    m_cancel.setObjectName("cancel_button");
    m_cancel.setAccessibleName("Cancel");
    m_cancel.setSheet(sheet, EditorButtonRow::Cancel);
    m_cancel.move(layout::CancelPlace);
    connect(&m_cancel, &TKvoImage::triggered, this, &Twatermark_Form::reject);
    m_close.setObjectName("KvoButton0");
    m_close.setAccessibleName("Close");
    m_close.setPicture(artwork("close_small"));
    // 57 pixels in from the right edge: 600 - 57 puts the button at x = 543.
    m_close.move(layout::Window.width() - 57, 1);
    connect(&m_close, &TKvoButton::clicked, this, &Twatermark_Form::reject);
}

void Twatermark_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_ok.resetPicture();
    m_cancel.resetPicture();
    // Each opening starts with the same cancel() that reject() uses, before the model is
    // activated, and showCategory() comes last because it reads the model's state.
    m_library.cancel();
    m_library.activate();
    showCategory();
}

void Twatermark_Form::chooseCategory(int category) {
    m_library.chooseCategory(category);
    showCategory();
}

// Disables the button of the current category and enables the others, then refreshes the strip.
// The view goes back to the start, so a caller that wants another position must set it afterwards.
void Twatermark_Form::showCategory() {
    for (int i = 0; i < editor::kCategoryCount; ++i) {
        m_categories[std::size_t(i)]->setEnabled(i != m_library.category());
    }
    m_strip.refresh();
    m_scroll.horizontalScrollBar()->setValue(0);
}

void Twatermark_Form::stripArrived() {
    // Runs on the window's thread. The strip is refreshed only when the model reports that
    // something was delivered.
    if (m_library.deliverResults()) {
        m_strip.refresh();
    }
}

void Twatermark_Form::turnWheel(int notches) {
    QScrollBar& bar = *m_scroll.horizontalScrollBar();
    // Positive notches lead toward the start, hence the minus. With a step of 66 and the bar at
    // 100, two notches ask for 100 - 132 = -32, which the scroll bar limits to 0.
    bar.setValue(bar.value() -
                 notches * editor::StripGeometry::wheelStep(bar.maximum(), m_library.count()));
}

void Twatermark_Form::confirm() {
    // The choice is made before the dialog closes, so that the caller can read ChosenVudizivod()
    // as soon as it returns.
    m_library.choose();
    done(QDialog::Accepted);
}

// Also reached by the Escape key and by closing the window. QDialog::reject() calls the virtual
// done(), so the drawing is stopped on this path too.
void Twatermark_Form::reject() {
    m_library.cancel();
    QDialog::reject();
}

void Twatermark_Form::done(int result) {
    m_library.stopDrawing();
    QDialog::done(result);
}

void Twatermark_Form::addPicture() {
    // Lets pending events, such as the button's repaint, finish before the file dialog opens.
    QApplication::processEvents();
    const QString source = askPicture ? askPicture() : QString();
    if (source.isEmpty()) {
        return;
    }
    try {
        const auto added = m_library.addPicture(source.toStdString());
        // Must come before the scrolling below: it resets the bar to 0, and the bar's maximum has
        // to reflect the strip's new width.
        showCategory();
        if (added == editor::WatermarkLibrary::AddResult::Added) {
            QScrollBar& bar = *m_scroll.horizontalScrollBar();
            bar.setValue(bar.maximum());
        }
    } catch (const std::exception& error) {
        // The view is brought in line with whatever the model holds after the failure, before the
        // message box blocks.
        showCategory();
        report(error);
    }
}

void Twatermark_Form::deleteSelected() {
    QScrollBar& bar = *m_scroll.horizontalScrollBar();
    // Remembered here because showCategory() scrolls to the start.
    const int position = bar.value();
    try {
        // False means nothing was deleted, so the view is left as it is.
        if (!m_library.deleteSelected()) {
            return;
        }
    } catch (const std::exception& error) {
        report(error);
        return;
    }
    showCategory();
    // The strip may be shorter now: a remembered 500 with a new maximum of 430 ends at 430.
    bar.setValue(position);
}

void Twatermark_Form::report(const std::exception& error) {
    QMessageBox::warning(this, "Lumigraf", QString::fromStdString(error.what()));
}

} // namespace lumigraf
