#pragma once

#include "model/AnimalSource.h"

#include <QString>

#include <optional>

class AnimationPack;
class DozelModel;

// The texts of the animal and photos window that depend on the model's state, each looked up in
// the interface language when asked.
namespace AnimalTexts {

// "{0}"-style placeholders replaced after the lookup.
QString filled(const char* key, const QString& argument);

// The window's subtitle by the animal source.
QString subtitle(const AnimalSource& source);
// The plate's caption for the chip shown as selected.
QString caption(const DozelModel& model);
// The first line of the pack information: where the artwork comes from.
QString provenanceOrigin(const AnimalSource& source);
// "{fps} fps · {frames} frames · canvas {w}×{h}", every number truncated to an integer.
QString provenanceCounts(const AnimationPack& pack);

// One sentence about the photo being shown.
QString photoHint(const DozelModel& model, bool backgroundRemovalSupported);
// The last line of the photo notes: the cutout's state.
QString cutoutStatus(bool removingBackground, bool backgroundRemovalSupported);

// The size as a percentage, rounded half away from zero: 0.825 gives "83%".
QString percentage(double scale);
// The slider's value for a scale and the scale for a slider value (thousandths).
int sliderValue(double scale);
// A draft the slider writes: 1.0 for a non-finite value, else clamped into 0.65 to 1.1.
double draftScale(double value);

// Whether the restore link has nothing to undo.
bool nothingToRestore(const DozelModel& model);

// Why the animal may not change now, for the disabled controls; empty while it may.
QString lockReason(const DozelModel& model);

// The notice in the window, the first that applies: the model's error, or the break note.
struct Notice {
    QString text;
    bool alert; // the error's colour, else the quieter one of the break note
};
std::optional<Notice> notice(const DozelModel& model);

} // namespace AnimalTexts
