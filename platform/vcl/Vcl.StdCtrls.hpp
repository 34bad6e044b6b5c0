// The standard controls the demo window uses: labels, edit boxes, buttons and
// check boxes, each a Qt widget with the framework's help properties.
#pragma once

#include "Vcl.Controls.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Vcl::StdCtrls {

using Vcl::Controls::TNotifyEvent;

// Plain text from the top left, as in the original framework: no markup, not
// centred vertically.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* Owner);
};

class TEdit : public QLineEdit, public Vcl::Controls::TControlHelp {
public:
    explicit TEdit(QWidget* Owner);
};

class TButton : public QPushButton, public Vcl::Controls::TControlHelp {
public:
    explicit TButton(QWidget* Owner);
    // Runs on every click, by mouse, keyboard or program.
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

private:
    TNotifyEvent FOnClick;
};

class TCheckBox : public QCheckBox, public Vcl::Controls::TControlHelp {
public:
    explicit TCheckBox(QWidget* Owner);
    // Runs whenever the check state changes, also when a program changes it:
    // that is what the original framework calls a click on a check box.
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

private:
    TNotifyEvent FOnClick;
};

}  // namespace Vcl::StdCtrls
