/*
 * Hands the engine the game's product record and then the names from AdsBridgeNames(), in one
 * start-up call.
 */
#include "game/Base/TintwayProduct.h"

#include "engine/platform/Platform.h"
#include "game/Ads/Ads.h"

engine::Product TintwayProduct() {
    return {"Tintway", "tintway", "Tintway, a colour-block sliding puzzle.", "TINTWAY_"};
}

void UseTintwayProduct() {
    engine::SetProduct(TintwayProduct());
    engine::Platform::SetNames(AdsBridgeNames());
}
