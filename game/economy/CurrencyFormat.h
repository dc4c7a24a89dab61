#pragma once
// CurrencyFormat: how the cultures the game knows write an amount of money (the sign, where it
// goes, the separators and the decimals), and which currency each culture's region uses. The
// table is the game's own; a culture it does not hold writes money the invariant way ("¤1,234.50").

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CurrencyFormat {
    std::string_view culture;  // "en-US"
    std::string_view isoCode;  // the region's currency, "USD"
    std::string_view symbol;   // "$"
    bool signFirst = true;     // "$1.00" rather than "1,00 €"
    std::string_view gap;      // between the number and a trailing sign
    std::string_view decimal;  // "."
    std::string_view group;    // ","
    int decimals = 2;

    /// The culture's format; the invariant one for a culture the table does not hold.
    static const CurrencyFormat& Of(std::string_view cultureName);
    /// The symbol of the first culture in the table whose region uses isoCode.
    static std::optional<std::string> SymbolOf(std::string_view isoCode);

    /// The amount as this culture writes money, rounded half away from zero to its decimals.
    std::string Format(double amount) const;
    /// The amount with other decimals and group separator, the sign kept.
    std::string Format(double amount, int decimalCount, std::string_view groupSeparator) const;
    /// The number alone, as Format writes it without the currency sign and its gap ("1.234,50").
    std::string FormatAmount(double amount, int decimalCount, std::string_view groupSeparator) const;
};

}  // namespace game
