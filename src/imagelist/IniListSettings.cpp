/*
 * Backs the list's settings with one section of an INI file through QSettings, opened per call so
 * no value is cached in the object.
 */
#include "IniListSettings.h"

#include <QSettings>
#include <QString>

namespace lumigraf::imagelist {

namespace {

QString setupKey(std::string_view key) {
    return QStringLiteral("Setup/") + QString::fromUtf8(key.data(), static_cast<int>(key.size()));
}

} // namespace

IniListSettings::IniListSettings(std::string iniPath) : m_path(std::move(iniPath)) {}

std::string IniListSettings::value(std::string_view key) const {
    const QSettings ini(QString::fromStdString(m_path), QSettings::IniFormat);
    return ini.value(setupKey(key)).toString().toStdString();
}

void IniListSettings::setValue(std::string_view key, const std::string& value) {
    QSettings ini(QString::fromStdString(m_path), QSettings::IniFormat);
    ini.setValue(setupKey(key), QString::fromStdString(value));
    // Writes the value out to the file now and picks up changes other writers made meanwhile.
    ini.sync();
}

} // namespace lumigraf::imagelist
