// What the car sounds hear of a car: its latest step's state and the ground under its physics sphere.
// The car's visual, which holds both, feeds them to the car's CarAudio once per fixed step.
#pragma once

#include "audio/car_audio.h"
#include "simulation/packets/data_packets.h"

namespace dravik {

class SharedCarLogic;

// The five readings from a step's packet and the surface the sphere's sensor reads.
CarSoundReadings SoundReadingsOf(const VisualizationPacket& packet, MaterialType surface);
// The same, with the surface read from the car's sphere sensor (Undefined without one).
CarSoundReadings SoundReadingsOf(const VisualizationPacket& packet, const SharedCarLogic& car);

}  // namespace dravik
