/// @file ofxOscArg.h
/// Typed argument values of a decoded OSC message: int32, float and string.
/// A message owns its arguments on the heap and deletes them through the base
/// class, so the destructor is virtual. Values never change after construction.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

/// What ofxOscMessage::getArgType answers.
enum ofxOscTypeCode {
    ofxOscTypeNone = 0,    ///< no value (never held by a message)
    ofxOscTypeInt32 = 1,   ///< a 32-bit signed integer ("i")
    ofxOscTypeFloat = 2,   ///< a 32-bit float ("f")
    ofxOscTypeString = 3,  ///< a string ("s")
    /// Codes 4 and 5 are unused; 6 answers an index outside the argument list.
    ofxOscTypeOutOfRange = 6
};

/// One argument of a message; the subclasses hold the value.
class ofxOscArg {
public:
    virtual ~ofxOscArg() = default;
    /// The argument's type.
    virtual ofxOscTypeCode getType() { return ofxOscTypeNone; }
    /// The type as text: "int32", "float", "string" or "none".
    virtual std::string getTypeName() { return "none"; }
};

/// An int32 argument.
class ofxOscArgInt32 : public ofxOscArg {
public:
    /// Holds v.
    explicit ofxOscArgInt32(int v) : value(v) {}
    ofxOscTypeCode getType() override { return ofxOscTypeInt32; }
    std::string getTypeName() override { return "int32"; }
    /// The value.
    std::int32_t get() const { return value; }

private:
    std::int32_t value;
};

/// A float argument.
class ofxOscArgFloat : public ofxOscArg {
public:
    /// Holds v.
    explicit ofxOscArgFloat(float v) : value(v) {}
    ofxOscTypeCode getType() override { return ofxOscTypeFloat; }
    std::string getTypeName() override { return "float"; }
    /// The value.
    float get() const { return value; }

private:
    float value;
};

/// A string argument.
class ofxOscArgString : public ofxOscArg {
public:
    /// Holds v.
    explicit ofxOscArgString(std::string v) : value(std::move(v)) {}
    ofxOscTypeCode getType() override { return ofxOscTypeString; }
    std::string getTypeName() override { return "string"; }
    /// The value.
    std::string get() const { return value; }

private:
    std::string value;
};
