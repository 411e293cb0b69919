/*
 * Applies the caller's edit to a copy of the settings and hands the copy back in one call.
 */
#include "tools/common/SettingsChange.h"

#include "model/DozelModel.h"

void changeSettings(DozelModel& model, const std::function<void(SessionSettings&)>& change) {
    SessionSettings settings = model.settings();
    change(settings);
    model.setSettings(settings);
}
