#pragma once
// Save-file and preference keys owned by the economy: the wallet, the save store itself and the
// shop's packs. The texts are stored on players' devices and never change.

#include <string_view>

namespace game {

/// Save files of the wallet (Storage). A fresh install holds 3 hints and 3 extra-time items.
struct StorageSaveKey {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Diamond = "Diamond";
    static constexpr std::string_view Tip = "Tip";
    static constexpr std::string_view StorageTimer = "Storage_Timer";
    static constexpr int TipWhenMissing = 3;
    static constexpr int StorageTimerWhenMissing = 3;
};

/// The local date of the first start, as short-date text of the culture of that day.
struct SaveSystemPrefKey {
    static constexpr std::string_view FirstDayOpen = "First_Day_Open";
};

/// Mark of the bought combo pack.
struct ComboButtonPrefKey {
    static constexpr std::string_view ShopCombo = "shop_combo";
};

}  // namespace game
