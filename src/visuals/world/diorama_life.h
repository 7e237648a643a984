// What makes a menu diorama more than a still picture: its weather by the hour of the player's clock
// (day, evening, a starry night), with its sky dome and sun; and the small
// animated dressing around the podium: a turning sign, a string of flags between two poles, a board
// that faces the camera, a scrolling ticker, a plane towing a banner in circles with a sloshing tank
// under a drone in its wake, and clouds that turn to the camera a few at a time.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace dravik {

struct DioramaDaylight {
  std::string name;  // the diorama's, for the weather and sky asset names
  Color top, horizon, bottom, fog;
};

// The weather tree of a diorama: "Weather" (with its sun, probe camera, timed weather and stars) and
// the sky dome tagged "Sky".
Ref<Object> BuildDioramaWeather(const DioramaDaylight& day, Ref<Object> root);
// The animated dressing; groundAt gives the ground's height.
void BuildDioramaLife(Color accent, float (*groundAt)(float, float), Ref<Object> root);

}  // namespace dravik
