#pragma once
// Typed reads out of JSON objects (picture descriptions), reading an object from a file and
// writing one to a text (web payloads). Members keep their order. Numbers are written by
// the engine's own rule (EngJsonWriteNumber); everything else as standard compact JSON.
// Missing members and wrong types are reported under the helper's own name; no exception
// leaves these helpers.

#include "engine/core/EngGeometry.h"

#include <nlohmann/json.hpp>

#include <string>

typedef nlohmann::ordered_json EngJsonObject;

// A null or empty member name, or a null output where one is required, reports 'BAPA'.

// False for a missing member; "Exception <%s> for element <%s>" only with complain.
char EngJsonDoesElementExistInObject(const EngJsonObject &object, const char *name, char complain);
// An array of up to four numbers: x, y, width, height. Fewer set only those fields; a fifth
// element reports "Error during parse." and fails (the first four are already stored).
char EngJsonGetDimensionFromObject(const EngJsonObject &object, const char *name, _Dimension *out);
// The same with two numbers (x, y).
char EngJsonGetVector2dFromObject(const EngJsonObject &object, const char *name, _Vector2d *out);
// A number truncated toward zero, stored modulo 256 (300 -> 44, -1.7 -> -1).
char EngJsonGetCharFromObject(const EngJsonObject &object, const char *name, char *out);
// Up to five numbers of an array into chars (as above); a null output skips its element.
char EngJsonReadNumbersFromObject(const EngJsonObject &object, const char *name, char *a, char *b, char *c,
                                  char *d, char *e);
// Up to four numbers of an array into floats; a null output skips its element.
char EngJsonReadNumbersFromObject(const EngJsonObject &object, const char *name, float *a, float *b, float *c,
                                  float *d);

// Parses the file (which must hold one object) into object.
char EngJsonReadObjectFromFile(EngJsonObject &object, const char *path);
// The object as compact JSON text in a new block (EngFree it); null on failure.
char *EngJsonWriteObjectToString(const EngJsonObject &object);

// Appends a number: formatted with "%g" first; when that has an exponent, written with 20
// significant digits, otherwise with as many as the "%g" text has characters (sign and
// point included). 0.5 -> 0.5, 3.14159265 -> 3.141593, 1234567 -> 1234567. Infinite and
// NaN values have no JSON form and are written as null.
void EngJsonWriteNumber(std::string &out, double value);
