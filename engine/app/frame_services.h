#pragma once
// The platform back ends that hand results back later (the ad network's
// callbacks) queue them; each loop delivers them here once per frame, on the
// main thread, before the World's frame runs.

#include "engine/platform/ad_network.h"

namespace eng {

inline void DeliverPlatformCallbacks() { AdNetwork::Current().DeliverPending(); }

}  // namespace eng
