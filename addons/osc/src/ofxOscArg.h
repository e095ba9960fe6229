// Typed argument values of a decoded OSC message: int32, float and string.
// A message owns its arguments on the heap and deletes them through the base
// class, so the destructor is virtual. Values never change after construction.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

enum ofxOscTypeCode {
    ofxOscTypeNone = 0,
    ofxOscTypeInt32 = 1,
    ofxOscTypeFloat = 2,
    ofxOscTypeString = 3,
    // Codes 4 and 5 are unused; 6 answers an index outside the argument list.
    ofxOscTypeOutOfRange = 6
};

class ofxOscArg {
public:
    virtual ~ofxOscArg() = default;
    virtual ofxOscTypeCode getType() { return ofxOscTypeNone; }
    virtual std::string getTypeName() { return "none"; }
};

class ofxOscArgInt32 : public ofxOscArg {
public:
    explicit ofxOscArgInt32(int value) : value(value) {}
    ofxOscTypeCode getType() override { return ofxOscTypeInt32; }
    std::string getTypeName() override { return "int32"; }
    std::int32_t get() const { return value; }

private:
    std::int32_t value;
};

class ofxOscArgFloat : public ofxOscArg {
public:
    explicit ofxOscArgFloat(float value) : value(value) {}
    ofxOscTypeCode getType() override { return ofxOscTypeFloat; }
    std::string getTypeName() override { return "float"; }
    float get() const { return value; }

private:
    float value;
};

class ofxOscArgString : public ofxOscArg {
public:
    explicit ofxOscArgString(std::string value) : value(std::move(value)) {}
    ofxOscTypeCode getType() override { return ofxOscTypeString; }
    std::string getTypeName() override { return "string"; }
    std::string get() const { return value; }

private:
    std::string value;
};
