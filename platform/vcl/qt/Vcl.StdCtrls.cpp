#include "Vcl.StdCtrls.hpp"

#include "Vcl.Forms.hpp"

namespace Vcl::StdCtrls {

TLabel::TLabel(QWidget* Owner) : QLabel(Owner)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

TEdit::TEdit(QWidget* Owner) : QLineEdit(Owner) {}

TButton::TButton(QWidget* Owner) : QPushButton(Owner)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (FOnClick)
            Vcl::Forms::RunHandler([this] { FOnClick(this); });
    });
}

TCheckBox::TCheckBox(QWidget* Owner) : QCheckBox(Owner)
{
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (FOnClick)
            Vcl::Forms::RunHandler([this] { FOnClick(this); });
    });
}

}  // namespace Vcl::StdCtrls
