/*
 * Writes money amounts in a culture's style, using a constant table of symbols, separators and
 * decimal counts. Of picks a row by culture and SymbolOf a symbol by currency code, both taking
 * the first match. Format then places sign, symbol and gap around the digits that FormatAmount has
 * rounded and grouped.
 */
#include "game/economy/CurrencyFormat.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// Cultures in the platform's order (by name); the first region of a currency names its symbol.
constexpr std::array Table{
    CurrencyFormat{"de-DE", "EUR", "€", false, "\u00a0", ",", ".", 2},
    CurrencyFormat{"en-GB", "GBP", "£", true, "", ".", ",", 2},
    CurrencyFormat{"en-US", "USD", "$", true, "", ".", ",", 2},
    CurrencyFormat{"es-ES", "EUR", "€", false, "\u00a0", ",", ".", 2},
    CurrencyFormat{"fr-FR", "EUR", "€", false, "\u00a0", ",", "\u202f", 2},
    CurrencyFormat{"ja-JP", "JPY", "￥", true, "", ".", ",", 0},
    CurrencyFormat{"pt-BR", "BRL", "R$", true, "\u00a0", ",", ".", 2},
    CurrencyFormat{"ru-RU", "RUB", "₽", false, "\u00a0", ",", "\u00a0", 2},
    CurrencyFormat{"th-TH", "THB", "฿", true, "", ".", ",", 2},
    CurrencyFormat{"vi-VN", "VND", "₫", false, "\u00a0", ",", ".", 0},
};
constexpr CurrencyFormat Invariant{"", "", "¤", true, "", ".", ",", 2};

}  // namespace

// The name must match exactly, case included: "en-us" gets Invariant, not the en-US row. The
// reference points to constant data, so it stays valid.
const CurrencyFormat& CurrencyFormat::Of(std::string_view cultureName) {
    for (const CurrencyFormat& format : Table)
        if (format.culture == cultureName) return format;
    return Invariant;
}

std::optional<std::string> CurrencyFormat::SymbolOf(std::string_view isoCode) {
    for (const CurrencyFormat& format : Table)
        if (format.isoCode == isoCode) return std::string(format.symbol);
    return std::nullopt;
}

std::string CurrencyFormat::Format(double amount) const { return Format(amount, decimals, group); }

std::string CurrencyFormat::Format(double amount, int decimalCount, std::string_view groupSeparator) const {
    // Passing the magnitude lets the minus go in front of the symbol: -5 in en-US becomes
    // "-$5.00".
    const std::string number = FormatAmount(std::fabs(amount), decimalCount, groupSeparator);
    std::string text = amount < 0 ? "-" : "";
    if (signFirst)
        text += std::string(symbol) + std::string(gap) + number;
    else
        text += number + std::string(gap) + std::string(symbol);
    return text;
}

std::string CurrencyFormat::FormatAmount(double amount, int decimalCount, std::string_view groupSeparator) const {
    const bool negative = amount < 0;
    double scale = 1;
    for (int i = 0; i < decimalCount; ++i) scale *= 10;
    // Rounding happens once, on the amount in its smallest unit, so a carry reaches the whole
    // part: 1.999 with two decimals becomes 200, then "2.00". Exact halves round away from zero.
    const auto scaled = static_cast<uint64_t>(std::llround(std::fabs(amount) * scale));
    const uint64_t whole = scaled / static_cast<uint64_t>(scale);
    std::string digits = std::to_string(whole);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += groupSeparator;
        grouped += digits[i];
    }
    if (decimalCount > 0) {
        std::string fraction = std::to_string(scaled % static_cast<uint64_t>(scale));
        // The remainder has lost its leading zeros: 1.05 leaves 5, which is padded to "05". It is
        // always below scale, so it has at most decimalCount digits and the subtraction cannot
        // wrap.
        fraction.insert(0, static_cast<std::size_t>(decimalCount) - fraction.size(), '0');
        grouped += std::string(decimal) + fraction;
    }
    return (negative ? "-" : "") + grouped;
}

}  // namespace game
