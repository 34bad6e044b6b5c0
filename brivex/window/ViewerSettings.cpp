#include "ViewerSettings.hpp"

namespace Brivex {

std::unique_ptr<QSettings> UserSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Varnel", "Brivex");
}

}  // namespace Brivex
