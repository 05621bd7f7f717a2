#pragma once

#include "OutputNaming.h"
#include "OutputSettings.h"

#include <string>

namespace lumigraf {

class Settings;

// The output dialog's state and rules, without any widget: the destination, the
// chosen format entry with every option group, the progress it shows and the flags
// a run hands back to the editor. One lives for the whole program, so the options
// keep their values between runs; only the destination and the entry are stored.
class OutputDialogModel {
public:
    static constexpr int kFormatCount = 9;
    static constexpr int kDefaultFormat = 1;
    static constexpr const char* kIdleProgressLabel = "Current Progress :";

    // --- Setup.ini ----------------------------------------------------------------------
    // The dialog is shown: reads "OutputDir", "OutputOption" (anything but "0" means
    // the destination folder) and "OutputFormat". An entry number outside the list
    // selects the default entry. Throws Error naming the file when "OutputFormat" is
    // not a whole number; the entry then stays as it was, the other two are read.
    void show(const Settings& settings);
    // Writes the three keys; throws Error when the file cannot be written.
    void save(const Settings& settings) const;

    // The dialog became the active window: gauge and label back to rest, the run's
    // flags cleared.
    void activate();

    // --- Destination ----------------------------------------------------------------------
    Destination destination() const { return m_destination; }
    void setDestination(Destination destination) { m_destination = destination; }
    // The folder box and its browse button are usable only for "To Folder ".
    bool folderEnabled() const { return m_destination == Destination::ToFolder; }
    const std::string& folder() const { return m_folder; }
    void setFolder(std::string folder) { m_folder = std::move(folder); }

    // --- Format -------------------------------------------------------------------------
    int formatIndex() const { return static_cast<int>(m_settings.format); }
    // False, changing nothing, for an index outside the list.
    bool setFormatIndex(int index);
    OutputFormat format() const { return m_settings.format; }
    // The object name of the option group the chosen entry shows; "" for entries
    // without one (Keep, PCX, PNG).
    static std::string groupName(OutputFormat format);
    std::string visibleGroup() const { return groupName(m_settings.format); }

    // Every group's options; the format field follows setFormatIndex.
    OutputSettings& options() { return m_settings; }
    const OutputSettings& options() const { return m_settings; }
    // What a run reads for each picture: the options with the settings dialog's
    // animated-GIF choice.
    OutputSettings outputSettings() const;

    // "Quality : " and the track bar's value.
    std::string qualityCaption() const;

    // --- Transparent colour swatches ------------------------------------------------------
    // Whether a press on the swatch of the GIF (or ICO) group opens the colour
    // dialog: only while the group's check box is ticked.
    bool swatchReacts(OutputFormat group) const;
    // The colour the colour dialog starts at: the one last chosen in it.
    Rgb lastChosenColour() const { return m_lastChosen; }
    // The colour dialog confirmed `colour` for the swatch of `group`.
    void chooseSwatchColour(OutputFormat group, Rgb colour);

    // --- Progress and the run's flags -------------------------------------------------------
    int gaugeValue() const { return m_gaugeValue; }
    int gaugeMaximum() const { return m_gaugeMaximum; }
    const std::string& progressLabel() const { return m_progressLabel; }
    void startProgress(int total);
    void setProgress(int value) { m_gaugeValue = value; }
    void setProgressLabel(std::string label) { m_progressLabel = std::move(label); }

    bool RunCompleted = false;
    bool OpenFolderRequested = false;
    std::string DestinationFolder;

private:
    Destination m_destination = Destination::OriginalFolders;
    std::string m_folder;
    OutputSettings m_settings;
    PaletteMethod m_gifAnimation = PaletteMethod::Adapt;
    Rgb m_lastChosen{255, 255, 255};
    int m_gaugeValue = 0;
    int m_gaugeMaximum = 100;
    std::string m_progressLabel = kIdleProgressLabel;
};

} // namespace lumigraf
