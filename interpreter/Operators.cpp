/*
 * Evaluates the interpreter's operators on values: logical and bitwise operators on 32-bit
 * integers, the relation named by one or two comparison characters, powers, unary operators and
 * joining text within the length and memory limits. The functions share no state. ApplyPower and
 * ApplyUnary change their Value in place, and ApplyPower leaves it untouched whenever it returns
 * an error. IsLogical accepts exactly the codes ApplyLogical handles.
 */
#include "interpreter/Operators.h"

#include "interpreter/Expression_class.h"
#include "support/FloatText.h"
#include "support/MemoryBound.h"
#include "support/TextAlgorithms.h"

#include <cmath>

namespace {

int32_t RotateByte(int32_t value, int32_t count, bool left)
{
    // Only the low byte takes part, so the result is always 0..255; for example, 0x181 rotated
    // left by 1 uses 0x81 and gives 0x03.
    uint32_t byte = static_cast<uint32_t>(value) & 0xFF;
    // A negative count turns the other way.
    int shift = static_cast<int>(((count % 8) + 8) % 8);
    // A right rotation becomes a left one by the complement: right by 1 is left by 7, turning 0x81
    // into 0xC0. A count of 0 or 8 leaves the byte unchanged.
    if (!left) shift = (8 - shift) % 8;
    return static_cast<int32_t>(((byte << shift) | (byte >> ((8 - shift) % 8))) & 0xFF);
}

} // namespace

namespace Operators {

bool IsLogical(int code)
{
    switch (code) {
    case TokenCode::And:
    case TokenCode::Or:
    case TokenCode::Xor:
    case TokenCode::BitAnd:
    case TokenCode::BitOr:
    case TokenCode::BitXor:
    case TokenCode::ShiftLeft:
    case TokenCode::ShiftRight:
    case TokenCode::RotateLeft:
    case TokenCode::RotateRight:
        return true;
    }
    return false;
}

int32_t ApplyLogical(int code, int32_t a, int32_t b)
{
    switch (code) {
    case TokenCode::And:
        // Any nonzero counts as true and the result is 0 or 1; Xor is 1 only when exactly one
        // operand is nonzero.
        return a != 0 && b != 0;
    case TokenCode::Or:
        return a != 0 || b != 0;
    case TokenCode::Xor:
        return (a != 0 && b != 0) ? 0 : (a != 0 || b != 0);
    case TokenCode::BitAnd:
        return a & b;
    case TokenCode::BitOr:
        return a | b;
    case TokenCode::BitXor:
        return a ^ b;
    case TokenCode::ShiftLeft:
        // Shift counts keep only their low five bits, so 33 shifts by 1. The left shift goes
        // through unsigned so that bits leaving the sign cause no signed overflow.
        return static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31));
    case TokenCode::ShiftRight:
        return a >> (b & 31);
    case TokenCode::RotateLeft:
        return RotateByte(a, b, true);
    case TokenCode::RotateRight:
        return RotateByte(a, b, false);
    }
    return 0;
}

// A second character of 0 means a one-character operator. After '<' or '>', an unknown second
// character gives 0. After '=', anything but 0, '=' or '<' gives GreaterOrEqual.
int RelationOf(char first, char second)
{
    switch (first) {
    case '<':
        return second == 0  ? Relation::Less
            : second == '=' ? Relation::LessOrEqual
            : second == '>' ? Relation::NotEqual
                            : 0;
    case '>':
        return second == 0  ? Relation::Greater
            : second == '=' ? Relation::GreaterOrEqual
            : second == '<' ? Relation::NotEqual
                            : 0;
    case '=':
        return second == 0 || second == '=' ? Relation::Equal
            : second == '<'                 ? Relation::LessOrEqual
                                            : Relation::GreaterOrEqual;
    default: // '$'; a character after it is read and ignored
        return Relation::Contains;
    }
}

std::optional<ErrorCode> ApplyPower(Value& base, const Value& exponent)
{
    if (base.tag == Tag::Int && exponent.tag == Tag::Int) {
        const int32_t b = base.i;
        const int32_t n = exponent.i;
        // Any base, 0 included, to the power 0 gives integer 1.
        if (n == 0) {
            base.setInt(1);
            return std::nullopt;
        }
        if (n < 0 && b == 0) return ErrorCode::DivisionByZero;
        // Square and multiply modulo 2^32: the same as multiplying the base
        // into itself |exponent| - 1 times with 32-bit wrap-around, at any
        // exponent.
        uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
        uint32_t factor = static_cast<uint32_t>(b);
        uint32_t product = 1;
        // The magnitude is built through unsigned, so it is right even for the lowest int. For
        // 3^5, the product takes 3 and then 81, giving 243.
        while (magnitude) {
            if (magnitude & 1) product *= factor;
            factor *= factor;
            magnitude >>= 1;
        }
        const int32_t power = static_cast<int32_t>(product);
        if (n > 0) {
            base.setInt(power);
            return std::nullopt;
        }
        // A negative exponent keeps the integer part of 1/power: 2^-3 gives 0 and (-1)^-3 gives
        // -1. A power that wrapped to 0, as 2^-32 does, counts as division by zero.
        if (power == 0) return ErrorCode::DivisionByZero;
        base.setInt(power == 1 ? 1 : power == -1 ? -1 : 0);
        return std::nullopt;
    }
    const double b = base.asDouble();
    const double n = exponent.asDouble();
    if (n == 0) {
        base.setFloat(1.0);
        return std::nullopt;
    }
    if (b == 0) {
        if (n < 0) return ErrorCode::DivisionByZero;
        base.setFloat(0.0);
        return std::nullopt;
    }
    double value;
    if (b < 0) {
        const double magnitude = std::fabs(n);
        // A negative base takes only whole exponents, so (-8)^0.5 is an IllegalMathOperation.
        if (magnitude != std::trunc(magnitude)) return ErrorCode::IllegalMathOperation;
        // Repeated multiplication as far as it can matter; a product that has
        // reached zero or infinity stays there, and beyond the loop's reach
        // the library power (exact in sign) takes over.
        constexpr double MultiplyLimit = 1024;
        if (magnitude <= MultiplyLimit) {
            value = b;
            for (double k = 1; k < magnitude && value != 0 && !std::isinf(value); ++k)
                value *= b;
            if (std::isinf(value) && std::fmod(magnitude, 2) == 0) value = std::fabs(value);
        } else {
            value = std::pow(b, magnitude);
        }
        if (n < 0) {
            if (value == 0) return ErrorCode::DivisionByZero;
            value = 1 / value;
        }
    } else {
        // A positive base goes through exp and log: 2^0.5 is exp(0.5 * ln 2).
        value = std::exp(n * std::log(b));
    }
    if (const std::optional<ErrorCode> error = NonFinite(value)) return error;
    base.setFloat(value);
    return std::nullopt;
}

bool ApplyUnary(char op, Value& value)
{
    // Only Int and Float accept a unary operator; other tags return false and leave the value as
    // it was. An operator other than '-', '!' or '~' changes nothing but still returns true.
    switch (value.tag) {
    case Tag::Int:
        if (op == '-')
            value.i = static_cast<int32_t>(0u - static_cast<uint32_t>(value.i));
        else if (op == '!')
            value.i = value.i == 0;
        else if (op == '~')
            value.i = ~value.i;
        return true;
    // On a float, ~ complements ClampToInt's integer and stores the result back as a float.
    case Tag::Float:
        if (op == '-')
            value.f = -value.f;
        else if (op == '!')
            value.f = value.f == 0 ? 1.0 : 0.0;
        else if (op == '~')
            value.f = ~Expression_Class::ClampToInt(value.f);
        return true;
    default:
        return false;
    }
}

namespace {

// Whether the run's memory bound refuses to join `added` characters to a
// large text: a text that grows asks for its new size; one that has the room
// only whether the alarm stands (appending in place costs less than asking).
bool RefusesLargeJoin(const AnsiString& text, std::size_t added)
{
    const std::size_t joined = text.size() + added;
    return joined > text.capacity() ? MemoryBound::RefusesAllocation(joined) : MemoryBound::Raised();
}

} // namespace

// before counts the characters already held ahead of text. The join is refused, with text
// unchanged, when the total would pass MaxTextLength. The checks subtract from the limit instead
// of adding sizes, so they cannot overflow.
bool JoinText(AnsiString& text, const Value& right, std::size_t before)
{
    constexpr std::size_t limit = TextAlgorithms::MaxTextLength;
    if (before > limit || text.size() > limit - before) return false;
    const std::size_t held = before + text.size();
    if (right.tag == Tag::String) {
        if (right.s.size() > limit - held) return false;
        if (held + right.s.size() >= TextAlgorithms::LargeText && RefusesLargeJoin(text, right.s.size())) return false;
        text += right.s;
        return true;
    }
    // Any tag other than String and Float is formatted as an integer. Numbers are never checked
    // against the memory bound.
    const AnsiString number = right.tag == Tag::Float ? FloatToStr(right.f) : IntToStr(right.i);
    if (number.size() > limit - held) return false;
    text += number;
    return true;
}

} // namespace Operators
