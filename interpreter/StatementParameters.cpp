/*
 * Fills a fixed row of ParamSlots operand slots for a statement handler. SetParamRow or
 * SetParamDefaults first writes each slot's type letter and default. ParseParams or
 * ParseParamsWithNames then reads the comma-separated operands of the current statement into
 * paramInt, paramFloat and paramText according to those letters. ParseOperands walks the slots in
 * order and enforces the operand count, and ReadParameter reads one operand and checks its type.
 * An omitted operand leaves the slot's default in place.
 */
#include "interpreter/Durnix_class.h"

#include "support/FloatText.h"

#include <utility>

// The typed operand slots that statement handlers declare and one parser fills.

void Durnix_Class::SetParamDefaults(int count, int value, char letter)
{
    // Counts above ParamSlots are cut to ParamSlots. The int and float copies both get the same
    // value, so a slot read back either way sees the default.
    for (int k = 0; k < count && k < ParamSlots; ++k) {
        paramText[k].clear();
        paramInt[k] = value;
        paramFloat[k] = value;
        paramType[k] = letter;
    }
}

void Durnix_Class::SetParamRow(const char* letters, const int* defaults)
{
    // Every slot is first reset to an int defaulting to 0, so slots past the end of letters keep
    // nothing from an earlier row. defaults needs an entry for each letter before the NUL.
    SetParamDefaults(ParamSlots, 0, 'i');
    for (int k = 0; k < ParamSlots && letters[k]; ++k) {
        paramType[k] = letters[k];
        paramInt[k] = defaults[k];
        paramFloat[k] = defaults[k];
    }
}

void Durnix_Class::ParseParams(int required, int maximum, int& given)
{
    ParseOperands(required, maximum, given, false);
}

void Durnix_Class::ParseParamsWithNames(int required, int maximum, int& given)
{
    ParseOperands(required, maximum, given, true);
}

void Durnix_Class::ParseOperands(int required, int maximum, int& given, bool withNames)
{
    Expression_Class& e = expression;
    given = 0;
    // With no operand required, an empty statement is accepted with given 0. The peeked token is
    // put back so the loop reads it again.
    if (required == 0) {
        e.NextToken();
        if (e.endOfStatement) return;
        e.PutBack();
    }
    if (maximum > ParamSlots) maximum = ParamSlots;
    for (int slot = 0;; ++slot) {
        // Reached only when maximum is 0 or less and an operand is present; otherwise the break
        // below stops the loop at the last slot.
        if (slot >= maximum) e.RaiseError(ErrorCode::SyntaxError);
        // An omitted operand is an error only before the required count. given still counts it,
        // and the slot keeps its default.
        if (!ReadParameter(slot, withNames) && slot < required) e.RaiseError(ErrorCode::NotEnoughParameters);
        given = slot + 1;
        if (e.endOfStatement || slot + 1 >= maximum) break;
        if (!CurrentIs(',')) e.RaiseError(ErrorCode::SyntaxError);
    }
    // With maximum 2, "a, b, c" breaks after b with a comma still current, so SyntaxError is
    // raised here.
    if (!e.endOfStatement) e.RaiseError(ErrorCode::SyntaxError);
    // Catches a statement that ends early: with required 3, "a, b" ends with given 2.
    if (given < required) e.RaiseError(ErrorCode::NotEnoughParameters);
}

bool Durnix_Class::ReadParameter(int slot, bool withNames)
{
    Expression_Class& e = expression;
    const char letter = paramType[slot];
    // A bare name is read instead of an evaluated expression only in the named form, and only for
    // these letters.
    const bool isName
        = withNames && (letter == 'v' || letter == 'a' || letter == 'A' || (letter >= '1' && letter <= '5'));
    if (isName) {
        int type = e.NextToken();
        // A comma in place of the name marks the operand omitted; the comma stays current for
        // ParseOperands.
        if (CurrentIs(',')) return false;
        if (type != TokenType::Variable)
            e.RaiseError(letter == 'v' ? ErrorCode::NotAVariableName : ErrorCode::NotAnArray);
        // 'A' accepts any defined array, and a digit letter accepts only an array of exactly that
        // many dimensions. 'a' is not checked against the array table.
        if (letter == 'A' || (letter >= '1' && letter <= '5')) {
            int dimensions = arrays.DimCount(e.tokenText);
            if (dimensions == 0) e.RaiseError(ErrorCode::ArrayNotDefined);
            if (letter == '2' && dimensions != 2) e.RaiseError(ErrorCode::ArrayNotTwoDimensional);
            if (letter != 'A' && dimensions != letter - '0') e.RaiseError(ErrorCode::ArrayWrongDimension);
        }
        paramText[slot] = e.tokenText;
        e.NextToken();
        return true;
    }

    Value value;
    char tag = e.Evaluate(value);
    if (tag == Tag::Omitted) return false;
    switch (letter) {
    case 'i':
        if (tag == Tag::String) e.RaiseError(ErrorCode::ParameterShouldBeNumeric);
        // A float is rounded through RoundToIntChecked; an int is taken as it is.
        paramInt[slot] = tag == Tag::Int ? value.i : e.RoundToIntChecked(value.f, false);
        break;
    case 'f':
        if (tag == Tag::String) e.RaiseError(ErrorCode::ParameterShouldBeNumeric);
        paramFloat[slot] = value.asDouble();
        break;
    case 'n':
        if (tag == Tag::String) e.RaiseError(ErrorCode::ParameterShouldBeNumeric);
        if (tag == Tag::Int)
            paramInt[slot] = value.i;
        else
            paramFloat[slot] = value.f;
        // The letter becomes the value's tag, which tells the handler whether paramInt or
        // paramFloat holds the value. An int leaves paramFloat untouched.
        paramType[slot] = tag;
        break;
    case 's':
        if (tag != Tag::String) e.RaiseError(ErrorCode::ParameterShouldBeString);
        paramText[slot] = std::move(value.s);
        break;
    case 'z':
        if (tag == Tag::Int)
            paramText[slot] = std::to_string(value.i);
        else if (tag == Tag::Float)
            paramText[slot] = FloatToStr(value.f);
        else
            paramText[slot] = std::move(value.s);
        // Numbers become text here, but the tag keeps the type they had.
        paramType[slot] = tag;
        break;
    default: // '0' and anything else: any value, kept as given
        KeepOperand(slot, std::move(value));
        break;
    }
    return true;
}

void Durnix_Class::KeepOperand(int slot, Value&& value)
{
    // An int fills both number copies, a float only paramFloat, and any other tag moves its text
    // into paramText.
    if (value.tag == Tag::Int) {
        paramInt[slot] = value.i;
        paramFloat[slot] = value.i;
    } else if (value.tag == Tag::Float) {
        paramFloat[slot] = value.f;
    } else {
        paramText[slot] = std::move(value.s);
    }
    paramType[slot] = value.tag;
}
