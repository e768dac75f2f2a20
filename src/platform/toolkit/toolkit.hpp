#pragma once
// Everything of the dialog toolkit in one include: forms and controls, the driver and its observers, the
// scripted driver for tests, gestures, lookup and describe.
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/date.hpp"
#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/picture_link.hpp"
#include "platform/toolkit/popup_menu.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/tree_view.hpp"
#include "platform/toolkit/value_grid.hpp"
