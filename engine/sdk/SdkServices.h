#pragma once
// The outside services of one engine besides analytics: ad mediation, attribution and the
// purchase store. The engine owns them; each slot is empty until the program or a test installs a
// service, and the game installs the local ones on first use when nothing else was.

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/PurchaseStore.h"

#include <memory>

namespace engine {

struct SdkServices {
    std::unique_ptr<IAdMediation> ads;
    std::unique_ptr<IAttribution> attribution;
    std::unique_ptr<IPurchaseStore> store;
};

}  // namespace engine
