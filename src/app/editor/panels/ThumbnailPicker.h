#pragma once

#include <QListWidget>
#include <vector>

namespace lumigraf {

// A drop-down list of thumbnails under a swatch: shown by the swatch or its drop
// button, hidden again by losing the focus, a right-button release in it, a double
// click on an item, or a left press anywhere else in the program.
class ThumbnailPicker : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 172;

    explicit ThumbnailPicker(QWidget* parent);

    // The widgets that open this picker: a press on them leaves it to their own
    // click, which shows or hides it.
    void setOpeners(std::vector<const QWidget*> openers) { m_openers = std::move(openers); }
    // Shows the picker when hidden, hides it when shown.
    void toggle();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool belongsHere(const QObject* object) const;

    std::vector<const QWidget*> m_openers;
};

} // namespace lumigraf
