#pragma once

#include "platform/DozelScreen.h"

// The running application's displays and pointer, in y-up screen space.
namespace SystemScreens {

// QGuiApplication::screens(), primary first as Qt orders them.
std::vector<DozelScreen> list();

// QCursor::pos(), which follows real and synthetic (XTest) pointer moves.
QPointF pointer();

} // namespace SystemScreens
