/*
 * Builds the standard controls on their Qt widgets and turns Qt's signals into the OnClick events.
 * A signal calls Click, which runs the handler, if one is set, through RunHandler, so that no
 * exception reaches Qt's event loop.
 */
#include "Vcl.StdCtrls.hpp"

#include "Vcl.Forms.hpp"

namespace Vcl::StdCtrls {

namespace {

QWidget* ParentWidget(TControl* Owner) { return dynamic_cast<QWidget*>(Owner); }

}  // namespace

TLabel::TLabel(TControl* Owner) : QLabel(ParentWidget(Owner))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void TLabel::SetWordWrap(bool value) { setWordWrap(value); }

TEdit::TEdit(TControl* Owner) : QLineEdit(ParentWidget(Owner)) {}

TButton::TButton(TControl* Owner) : QPushButton(ParentWidget(Owner))
{
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TButton::Click()
{
    if (FOnClick)
        Vcl::Forms::RunHandler([this] { FOnClick(this); });
}

TCheckBox::TCheckBox(TControl* Owner) : QCheckBox(ParentWidget(Owner))
{
    // Qt emits toggled only on a real change, so setting the state it already has runs no handler.
    connect(this, &QAbstractButton::toggled, this, [this] { Click(); });
}

bool TCheckBox::Checked() const { return isChecked(); }

void TCheckBox::SetChecked(bool value) { setChecked(value); }

void TCheckBox::Click()
{
    if (FOnClick)
        Vcl::Forms::RunHandler([this] { FOnClick(this); });
}

}  // namespace Vcl::StdCtrls
