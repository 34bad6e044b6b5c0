// The standard controls the demo window uses: labels, edit boxes, buttons and
// check boxes, each on the window system's own control of that kind.
#pragma once

#include "Vcl.Controls.hpp"

namespace Vcl::StdCtrls {

using Vcl::Controls::TControl;
using Vcl::Controls::TNotifyEvent;

// Plain text from the top left, as in the original framework: no markup, not
// centred vertically.
class TLabel : public Vcl::Native::TLabelBase, public TControl {
public:
    explicit TLabel(TControl* Owner);
    // Breaks the text into lines at the label's width.
    void SetWordWrap(bool value);
};

class TEdit : public Vcl::Native::TEditBase, public TControl {
public:
    explicit TEdit(TControl* Owner);
};

class TButton : public Vcl::Native::TButtonBase, public TControl {
public:
    explicit TButton(TControl* Owner);
    // Runs on every click, by mouse, keyboard or program.
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    // What a click does; the window system calls it.
    void Click();

private:
    TNotifyEvent FOnClick;
};

class TCheckBox : public Vcl::Native::TCheckBoxBase, public TControl {
public:
    explicit TCheckBox(TControl* Owner);
    bool Checked() const;
    void SetChecked(bool value);
    // Runs whenever the check state changes, also when a program changes it:
    // that is what the original framework calls a click on a check box.
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    // What a change of the check state does; the window system calls it.
    void Click();

private:
    TNotifyEvent FOnClick;
};

}  // namespace Vcl::StdCtrls
