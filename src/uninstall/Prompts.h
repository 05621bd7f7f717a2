#pragma once

#include <QMessageBox>
#include <QString>

namespace lumigraf::uninstall {

// The uninstaller's questions and messages, behind an interface so that a test can
// answer them without a screen.
class Prompts {
public:
    virtual ~Prompts() = default;
    // Yes or No; true for Yes.
    virtual bool ask(const QString& caption, const QString& text) = 0;
    virtual void tell(const QString& caption, const QString& text, QMessageBox::Icon icon) = 0;
};

// The desktop's message boxes.
class MessageBoxPrompts : public Prompts {
public:
    bool ask(const QString& caption, const QString& text) override;
    void tell(const QString& caption, const QString& text, QMessageBox::Icon icon) override;
};

} // namespace lumigraf::uninstall
