#pragma once
// Line readers for text files of any encoding. TextFile looks at the byte-order mark at the
// start of a file, picks the reader for its encoding and hands out each line as 8-bit text
// in the program's code page, ISO 8859-1:
//
//     EF BB BF  UTF-8         FE FF  UTF-16 big-endian
//     FF FE     UTF-16 little-endian      anything else: bytes as they are (ANSI)
//
// Characters with no ISO 8859-1 form become the default character "?" and raise the
// used-default flag of ReadLine. The language texts are the only user. Files are read through
// EngFile in blocks of the buffer size.

#include "engine/core/EngFile.h"
#include "engine/core/EngTypes.h"

enum _TextFileMode
{
    TEXT_FILE_MODE_CLOSED = 0,
    TEXT_FILE_MODE_READ = 1,
    TEXT_FILE_MODE_CREATE = 2,
    TEXT_FILE_MODE_APPEND = 3,
};

enum _TextFileEncoding
{
    TEXT_FILE_ENCODING_AUTO = 0,
    TEXT_FILE_ENCODING_ANSI = 1,
    TEXT_FILE_ENCODING_UTF16LE = 2,
    TEXT_FILE_ENCODING_UTF16BE = 3,
    TEXT_FILE_ENCODING_UTF8 = 4,
};

// A heap buffer that grows in whole steps of 1024 bytes and keeps its length beside it.
// The text is always followed by a terminator; it may hold zero bytes of its own.
class TextFileBuffer
{
public:
    TextFileBuffer() = default;
    ~TextFileBuffer();
    TextFileBuffer(const TextFileBuffer &) = delete;
    TextFileBuffer &operator=(const TextFileBuffer &) = delete;

    // Makes room for at least size bytes; false (reported) when memory runs out.
    char Reserve(unsigned size);
    char Append(const void *data, unsigned size);
    void Clear() { m_length = 0; }
    void Free();

    unsigned GetLength() const { return m_length; }
    unsigned GetCapacity() const { return m_capacity; }
    // The bytes, terminated; "" for a buffer that never held anything.
    const char *Get() const { return m_data ? m_data : ""; }
    unsigned char *GetBytes() { return m_data ? reinterpret_cast<unsigned char *>(m_data) : nullptr; }
    void SetLength(unsigned length);

private:
    char *m_data = nullptr;
    unsigned m_length = 0;
    unsigned m_capacity = 0;
};

// The next byte of an open file (0-255), -1 at the end, -2 on a read error ("FileReadError").
int read_1_byte(unsigned char *buffer, EngFile *file, const char *path);

// Reads one encoding. The base reader answers "end" to everything: it serves an empty file.
class TextFileReader
{
public:
    TextFileReader(const char *path, EngFile *file, int buffer_size);
    virtual ~TextFileReader();
    TextFileReader(const TextFileReader &) = delete;
    TextFileReader &operator=(const TextFileReader &) = delete;

    // The next character (a byte, or a 16-bit unit), carriage returns skipped; -1 at the end.
    virtual int ReadChar();
    // 0 with the line (end-of-line characters removed) in line; -1 at the end of the file.
    virtual int ReadLine(char *used_default, TextFileBuffer *line);

protected:
    // 0 when unread bytes are in the buffer, -1 at the end, -2 on a read error (reported).
    int FillBuffer();
    // Collects the bytes up to the next line feed into line; a carriage return right before it
    // is dropped. -1 when the file had nothing left at all.
    int ReadByteLine(TextFileBuffer *line);
    // The same on 16-bit units; big_endian compares the units as stored big-endian.
    int ReadUnitLine(TextFileBuffer *units, char big_endian);
    int ReadByte();

    const char *m_path;
    EngFile *m_file;
    unsigned m_capacity;
    unsigned char *m_buffer = nullptr;
    unsigned m_position = 0;
    unsigned m_filled = 0;
    char m_end = false;
};

class ANSI_TextFileReader : public TextFileReader
{
public:
    ANSI_TextFileReader(class TextFile *owner, const char *path, EngFile *file, int buffer_size);
    int ReadChar() override;
    int ReadLine(char *used_default, TextFileBuffer *line) override;

private:
    class TextFile *m_owner;
};

class UTF16LE_TextFileReader : public TextFileReader
{
public:
    UTF16LE_TextFileReader(const char *path, EngFile *file, int buffer_size, char big_endian = false);
    int ReadChar() override;
    int ReadLine(char *used_default, TextFileBuffer *line) override;

protected:
    char m_big_endian;
    TextFileBuffer m_units;
};

class UTF16BE_TextFileReader : public UTF16LE_TextFileReader
{
public:
    UTF16BE_TextFileReader(const char *path, EngFile *file, int buffer_size);
};

class UTF8_TextFileReader : public TextFileReader
{
public:
    UTF8_TextFileReader(const char *path, EngFile *file, int buffer_size);
    int ReadChar() override;
    int ReadLine(char *used_default, TextFileBuffer *line) override;

private:
    TextFileBuffer m_bytes;
    TextFileBuffer m_units;
};

// Decodes UTF-8 bytes into UTF-16 units (host order) appended to units. Lead bytes from 0x80
// to 0xDF take one more byte, 0xE0-0xEF two, 0xF0-0xF7 three; the following bytes are not
// checked. A lead byte above 0xF7 or a sequence cut short gives U+FFFD; code points above
// U+FFFF become surrogate pairs. False only when memory runs out.
char TextFileDecodeUtf8(const unsigned char *bytes, unsigned count, TextFileBuffer *units);

// Converts UTF-16 units (host order) to ISO 8859-1 into out (replacing its contents). A unit
// above U+00FF, a surrogate pair and a lone surrogate each become one default character;
// used_default (optional) is set when that happened. False only when memory runs out.
char TextFileConvertUnitsToCodePage(const EngUInt16 *units, unsigned count, const char *default_char,
                                    char *used_default, TextFileBuffer *out);

class TextFile
{
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    // 0 on success, -2 on failure (reported; the object stays closed). Mode 1 reads an existing
    // file; encoding 1 forces the ANSI reader, anything else looks at the byte-order mark.
    // Writing (modes 2 and 3) is not offered by this program and fails with a report.
    // A buffer size of 0 means 4096 bytes.
    int Open(const char *path, int mode, int encoding, int buffer_size);
    // 0 with a line in line, -1 at the end of the file (or when not open for reading).
    // used_default (optional) tells whether a character had no form in the code page.
    int ReadLine(char *used_default, TextFileBuffer *line);
    // The next character from the reader, -1 at the end.
    int ReadChar();
    // Closes the file and frees reader and path; 0. A closed file is left alone.
    int Close();
    // Nothing to write out in read mode; 0.
    int Flush();

    int GetMode() const { return m_mode; }
    int GetEncoding() const { return m_encoding; }
    const char *GetPath() const { return m_path ? m_path : ""; }
    int GetOutputCodePage() const { return m_code_page; }
    const char *GetDefaultChar() const { return m_default_char; }

private:
    int ChooseReader(int buffer_size);

    char *m_path = nullptr;
    int m_mode = TEXT_FILE_MODE_CLOSED;
    int m_encoding = TEXT_FILE_ENCODING_ANSI;
    int m_requested_encoding = TEXT_FILE_ENCODING_AUTO;
    int m_buffer_size = 0;
    EngFile m_file;
    TextFileReader *m_reader = nullptr;
    // 0: the program's 8-bit code page (ISO 8859-1).
    int m_code_page = 0;
    // Null: the code page's own default character, "?".
    const char *m_default_char = nullptr;
};
