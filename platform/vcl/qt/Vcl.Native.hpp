// The Qt side of the application layer's classes: each control is the Qt
// widget of its kind, and the application holds the Qt application.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

class QApplication;

namespace Vcl::Native {

using TFormBase = QWidget;
using TLabelBase = QLabel;
using TEditBase = QLineEdit;
using TButtonBase = QPushButton;
using TCheckBoxBase = QCheckBox;

// A widget keeps its own state.
struct TControlData {};

struct TApplicationData {
    std::unique_ptr<QApplication> FQt;
    std::unique_ptr<QObject> FHelpKeyFilter;
};

}  // namespace Vcl::Native
