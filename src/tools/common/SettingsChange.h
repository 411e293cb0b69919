#pragma once

#include <functional>

class DozelModel;
struct SessionSettings;

// Changes some of a model's session settings the way the settings window does: the whole record
// read, changed and set again, so the model saves and announces it once.
void changeSettings(DozelModel& model, const std::function<void(SessionSettings&)>& change);
