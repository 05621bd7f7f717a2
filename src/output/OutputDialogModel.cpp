/*
 * Holds the state behind the output dialog: the folder, the destination, the format with its
 * options, and the progress gauge. show() fills it from the stored settings and save() writes the
 * folder, destination and format back, while activate() and startProgress() reset what belongs to
 * a single run. outputSettings() hands out the choices as one value.
 */
#include "OutputDialogModel.h"

#include "platform/Error.h"
#include "platform/Settings.h"
#include "platform/SetupValues.h"

#include <charconv>
#include <optional>

namespace lumigraf {

namespace {

// The entry number as the file holds it: a decimal number, nothing around it.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12" gives 12, while "12 " and a number too large for an int
    // give nothing.
    if (text.empty() || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void OutputDialogModel::show(const Settings& settings) {
    m_folder = settings.read(SetupKey::OutputDir);
    m_destination = settings.read(SetupKey::OutputOption) == "0" ? Destination::OriginalFolders
                                                                 : Destination::ToFolder;
    m_gifAnimation = paletteMethodFor(gifAniOptionFrom(settings.read(SetupKey::GifAniOption)));
    const std::string format = settings.read(SetupKey::OutputFormat);
    const std::optional<int> index = wholeNumber(format);
    if (!index) {
        throw Error(settings.path() + ": \"OutputFormat\" holds \"" + format +
                    "\", which is not a whole number");
    }
    // A number outside the list, such as -1, falls back to the default format, whereas text that
    // is no number has already thrown.
    if (!setFormatIndex(*index)) {
        setFormatIndex(kDefaultFormat);
    }
}

void OutputDialogModel::save(const Settings& settings) const {
    settings.write(SetupKey::OutputDir, m_folder);
    settings.write(SetupKey::OutputOption,
                   m_destination == Destination::OriginalFolders ? "0" : "1");
    settings.write(SetupKey::OutputFormat, std::to_string(formatIndex()));
}

void OutputDialogModel::activate() {
    m_gaugeValue = 0;
    m_progressLabel = kIdleProgressLabel;
    RunCompleted = false;
    OpenFolderRequested = false;
}

bool OutputDialogModel::setFormatIndex(int index) {
    if (index < 0 || index >= kFormatCount) {
        return false;
    }
    // The index is the enumerator's value, and show() takes it from the stored settings:
    // reordering OutputFormat would change what those settings mean.
    m_settings.format = static_cast<OutputFormat>(index);
    return true;
}

std::string OutputDialogModel::groupName(OutputFormat format) {
    switch (format) {
    case OutputFormat::Jpeg:
        return "jpeg_setup";
    case OutputFormat::Bmp:
        return "bmp_setup";
    case OutputFormat::Tga:
        return "tga_setup";
    case OutputFormat::Gif:
        return "gif_setup";
    case OutputFormat::Tiff:
        return "TIF_SETUP";
    case OutputFormat::Ico:
        return "ICO_SETUP";
    // These formats have no group and get an empty name. Without a default label, the compiler can
    // warn when a new format is not handled.
    case OutputFormat::Keep:
    case OutputFormat::Pcx:
    case OutputFormat::Png:
    case OutputFormat::Webp: // not in the dialog's list
    case OutputFormat::Avif:
        break;
    }
    return {};
}

OutputSettings OutputDialogModel::outputSettings() const {
    // The GIF animation method is kept apart from m_settings and joined to it in this copy, so
    // code that reads m_settings directly does not see it.
    OutputSettings settings = m_settings;
    settings.gifAnimation = m_gifAnimation;
    return settings;
}

std::string OutputDialogModel::qualityCaption() const {
    return "Quality : " + std::to_string(m_settings.jpegQuality);
}

bool OutputDialogModel::swatchReacts(OutputFormat group) const {
    if (group == OutputFormat::Gif) {
        return m_settings.gifTransparent;
    }
    if (group == OutputFormat::Ico) {
        return m_settings.icoTransparent;
    }
    return false;
}

void OutputDialogModel::chooseSwatchColour(OutputFormat group, Rgb colour) {
    // Remembered for every group, also one without a colour of its own. Neither this nor the
    // colours below depend on swatchReacts().
    m_lastChosen = colour;
    if (group == OutputFormat::Gif) {
        m_settings.gifTransparentColour = colour;
    } else if (group == OutputFormat::Ico) {
        m_settings.icoTransparentColour = colour;
    }
}

void OutputDialogModel::startProgress(int total) {
    m_gaugeMaximum = total;
    m_gaugeValue = 0;
}

} // namespace lumigraf
