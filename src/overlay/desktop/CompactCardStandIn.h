#pragma once

#include <QWidget>

class DozelModel;

// The compact card's place in the panel until the card view exists: the animal in the card's
// art space and the control strip, at canvas scale 1 (640 by 420).
QWidget* makeCompactCardStandIn(DozelModel& model);
