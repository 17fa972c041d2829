/*
 * Reads text files line by line or character by character, whatever their encoding, and delivers
 * lines as single-byte text. Opening a file picks a reader from the requested encoding or the byte
 * order mark, and later reads go through that reader. Readers draw bytes from one buffered source;
 * UTF-8 and UTF-16 lines pass through 16-bit units before they become bytes. TextFile owns the
 * file, the path copy and the reader, while the reader only borrows the other two. Line reads
 * answer 0 for a line and -1 at the end.
 */
#include "engine/core/EngTextFile.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace
{
const unsigned TEXT_FILE_DEFAULT_BUFFER_SIZE = 4096;
const unsigned TEXT_FILE_BUFFER_STEP = 1024;
const EngUInt16 TEXT_FILE_REPLACEMENT_CHAR = 0xFFFD;

const char *TextFileSystemText(int error)
{
    // Gives an empty text for 0, so that messages show no system text when no error was set.
    const char *text = error ? strerror(error) : "";
    return text ? text : "";
}
} // namespace

// --- Growable buffer ---

TextFileBuffer::~TextFileBuffer()
{
    Free();
}

void TextFileBuffer::Free()
{
    if (m_data)
        EngFree(m_data, false, "TextFileBuffer");
    m_data = nullptr;
    m_length = 0;
    m_capacity = 0;
}

// Capacity grows in steps of 1024 with room for the terminator: 1023 needs 1024 bytes, but 1024
// needs 2048. When it fails, the old text and block stay as they were.
char TextFileBuffer::Reserve(unsigned size)
{
    // One byte more for the terminator that always follows the text.
    if (size < m_capacity)
        return true;
    // Keeps the rounding up below from exceeding the range of unsigned.
    if (size > 0x7FFFFFFFu - TEXT_FILE_BUFFER_STEP)
    {
        DebugError(ENG_FUNC, "Buffer too large (%u)", size);
        return false;
    }
    unsigned capacity = (size / TEXT_FILE_BUFFER_STEP + 1) * TEXT_FILE_BUFFER_STEP;
    char *data = static_cast<char *>(EngMalloc(capacity, "TextFileBuffer", false));
    if (!data)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    if (m_data)
    {
        memcpy(data, m_data, m_length);
        EngFree(m_data, false, "TextFileBuffer");
    }
    // The copy leaves out the terminator, and a first block has none yet.
    data[m_length] = 0;
    m_data = data;
    m_capacity = capacity;
    return true;
}

// data must not point into this buffer, because Reserve may free the old block before the copy.
char TextFileBuffer::Append(const void *data, unsigned size)
{
    if (!Reserve(m_length + size))
        return false;
    if (size)
        memcpy(m_data + m_length, data, size);
    m_length += size;
    m_data[m_length] = 0;
    return true;
}

// Cuts the text, or takes over bytes written directly through GetBytes. A length without room for
// the terminator is ignored.
void TextFileBuffer::SetLength(unsigned length)
{
    if (!m_data || length >= m_capacity)
        return;
    m_length = length;
    m_data[m_length] = 0;
}

// --- Single-byte reads ---

int read_1_byte(unsigned char *buffer, EngFile *file, const char *path)
{
    // A short read does not tell its cause. With errno cleared first, 0 afterwards means the end
    // of the file (-1) and anything else an error (-2).
    errno = 0;
    if (file->FRead(buffer, 1) == 1)
        return *buffer;
    int error = errno;
    if (error == 0)
        return -1;
    DebugError(ENG_FUNC, "FileReadError (%lu %s %s)", static_cast<unsigned long>(error), path ? path : "",
               TextFileSystemText(error));
    return -2;
}

// --- Base reader ---

TextFileReader::TextFileReader(const char *path, EngFile *file, int buffer_size)
    : m_path(path), m_file(file),
      m_capacity(buffer_size > 0 ? static_cast<unsigned>(buffer_size) : TEXT_FILE_DEFAULT_BUFFER_SIZE)
{
}

// The file and the path belong to the TextFile and are left alone.
TextFileReader::~TextFileReader()
{
    if (m_buffer)
        EngFree(m_buffer, false, "TextFileReader");
}

// The base reader answers "end" to every read, which is all that an empty file needs.
int TextFileReader::ReadChar()
{
    return -1;
}

int TextFileReader::ReadLine(char *used_default, TextFileBuffer *line)
{
    if (used_default)
        *used_default = false;
    return -1;
}

// Answers 0 when at least one unread byte is in the buffer, -1 at the end and -2 for a failure
// without any bytes. After a failure m_end is set, so later calls answer -1 once the buffer is
// used up.
int TextFileReader::FillBuffer()
{
    if (m_position < m_filled)
        return 0;
    if (m_end)
        return -1;
    // Allocated at the first read, so a reader that is never used costs no buffer.
    if (!m_buffer)
    {
        m_buffer = static_cast<unsigned char *>(EngMalloc(m_capacity, "TextFileReader", false));
        if (!m_buffer)
        {
            m_end = true;
            return -2;
        }
    }
    m_position = 0;
    errno = 0;
    m_filled = m_file->FRead(m_buffer, m_capacity);
    int error = errno;
    // errno counts only together with a short read; after a full read it may be left over from
    // something harmless.
    if (m_filled < m_capacity && error != 0)
    {
        // Whatever came before the error is still handed out; the next fill ends the file.
        m_end = true;
        DebugError(ENG_FUNC, "FileReadError (%lu %s %s)", static_cast<unsigned long>(error),
                   m_path ? m_path : "", TextFileSystemText(error));
        if (m_filled == 0)
            return -2;
        return 0;
    }
    // Only an empty read is the end. A short one without an error is handed out, and the next fill
    // decides.
    if (m_filled == 0)
    {
        m_end = true;
        return -1;
    }
    return 0;
}

// End and error both become -1, so callers need a single test; bytes are 0 to 255.
int TextFileReader::ReadByte()
{
    if (FillBuffer() != 0)
        return -1;
    return m_buffer[m_position++];
}

// Collects the bytes up to the next line feed over as many buffer fills as needed, and drops the
// line feed with one carriage return before it. A last line without a line feed still counts as a
// line, while a file that ends in one gives no extra empty line.
int TextFileReader::ReadByteLine(TextFileBuffer *line)
{
    line->Clear();
    char any = false;
    for (;;)
    {
        if (FillBuffer() != 0)
            return any ? 0 : -1;
        any = true;
        const unsigned char *start = m_buffer + m_position;
        const unsigned char *end = m_buffer + m_filled;
        const unsigned char *lf = static_cast<const unsigned char *>(memchr(start, 0x0A, end - start));
        const unsigned char *stop = lf ? lf : end;
        if (!line->Append(start, static_cast<unsigned>(stop - start)))
        {
            // Gives up the rest of this fill, so that the next call goes on with new bytes instead
            // of failing on the same ones.
            m_position = m_filled;
            return 0;
        }
        m_position = static_cast<unsigned>(stop - m_buffer);
        if (lf)
        {
            // Steps over the line feed. With "ab\r" at the end of one fill and "\n" at the start
            // of the next, this pass appends nothing and the carriage return is found in the line
            // itself.
            m_position++;
            // The carriage return may have come at the end of the previous buffer fill.
            unsigned length = line->GetLength();
            if (length > 0 && line->GetBytes()[length - 1] == 0x0D)
                line->SetLength(length - 1);
            return 0;
        }
    }
}

// Looks for the line feed in whole units, because a byte 0x0A can be half of another character: 0A
// 01 in little endian is U+010A.
int TextFileReader::ReadUnitLine(TextFileBuffer *units, char big_endian)
{
    units->Clear();
    char any = false;
    for (;;)
    {
        int b0 = ReadByte();
        if (b0 < 0)
            break;
        any = true;
        int b1 = ReadByte();
        if (b1 < 0)
            break; // an odd byte at the end is no character
        // Built from single bytes, so the unit has the machine's own order whatever the file's: 41
        // 00 in little endian gives 0x0041.
        EngUInt16 unit =
            big_endian ? static_cast<EngUInt16>((b0 << 8) | b1) : static_cast<EngUInt16>((b1 << 8) | b0);
        if (unit == 0x000A)
        {
            // The length is in bytes, two for each unit.
            unsigned count = units->GetLength() / 2;
            if (count > 0 && reinterpret_cast<const EngUInt16 *>(units->Get())[count - 1] == 0x000D)
                units->SetLength((count - 1) * 2);
            return 0;
        }
        if (!units->Append(&unit, 2))
            return 0;
    }
    return any ? 0 : -1;
}

// --- ANSI ---

ANSI_TextFileReader::ANSI_TextFileReader(TextFile *owner, const char *path, EngFile *file, int buffer_size)
    : TextFileReader(path, file, buffer_size), m_owner(owner)
{
}

// Drops every carriage return, even a lone one, while ReadLine drops only the one before a line
// feed.
int ANSI_TextFileReader::ReadChar()
{
    for (;;)
    {
        int c = ReadByte();
        if (c != 0x0D)
            return c;
    }
}

int ANSI_TextFileReader::ReadLine(char *used_default, TextFileBuffer *line)
{
    if (used_default)
        *used_default = false;
    // The bytes are passed on unchanged, so no character is ever replaced.
    return ReadByteLine(line);
}

// --- UTF-16 ---

UTF16LE_TextFileReader::UTF16LE_TextFileReader(const char *path, EngFile *file, int buffer_size,
                                               char big_endian)
    : TextFileReader(path, file, buffer_size), m_big_endian(big_endian)
{
}

// Returns one 16-bit unit, so a character above U+FFFF takes two calls. An odd last byte counts as
// the end.
int UTF16LE_TextFileReader::ReadChar()
{
    for (;;)
    {
        int b0 = ReadByte();
        if (b0 < 0)
            return -1;
        int b1 = ReadByte();
        if (b1 < 0)
            return -1;
        int unit = m_big_endian ? ((b0 << 8) | b1) : ((b1 << 8) | b0);
        if (unit != 0x000D)
            return unit;
    }
}

int UTF16LE_TextFileReader::ReadLine(char *used_default, TextFileBuffer *line)
{
    if (used_default)
        *used_default = false;
    if (ReadUnitLine(&m_units, m_big_endian) != 0)
        return -1;
    const EngUInt16 *units = reinterpret_cast<const EngUInt16 *>(m_units.Get());
    // Characters above 0xFF become '?' here, and used_default tells the caller about it.
    TextFileConvertUnitsToCodePage(units, m_units.GetLength() / 2, nullptr, used_default, line);
    return 0;
}

// Only the byte order differs, so the base class does all the reading.
UTF16BE_TextFileReader::UTF16BE_TextFileReader(const char *path, EngFile *file, int buffer_size)
    : UTF16LE_TextFileReader(path, file, buffer_size, true)
{
}

// --- UTF-8 ---

UTF8_TextFileReader::UTF8_TextFileReader(const char *path, EngFile *file, int buffer_size)
    : TextFileReader(path, file, buffer_size)
{
}

// Returns single bytes and does not decode: U+00E9 comes as 0xC3 and then 0xA9. Only ReadLine
// joins them.
int UTF8_TextFileReader::ReadChar()
{
    for (;;)
    {
        int c = ReadByte();
        if (c != 0x0D)
            return c;
    }
}

int UTF8_TextFileReader::ReadLine(char *used_default, TextFileBuffer *line)
{
    if (used_default)
        *used_default = false;
    // The line can be cut before decoding, because the byte 0x0A never occurs inside a multi-byte
    // UTF-8 sequence.
    if (ReadByteLine(&m_bytes) != 0)
        return -1;
    m_units.Clear();
    // Goes by way of units to single bytes: C3 A9 becomes the unit 0x00E9 and then the byte 0xE9.
    TextFileDecodeUtf8(reinterpret_cast<const unsigned char *>(m_bytes.Get()), m_bytes.GetLength(), &m_units);
    const EngUInt16 *units = reinterpret_cast<const EngUInt16 *>(m_units.Get());
    TextFileConvertUnitsToCodePage(units, m_units.GetLength() / 2, nullptr, used_default, line);
    return 0;
}

// --- Conversions ---

char TextFileDecodeUtf8(const unsigned char *bytes, unsigned count, TextFileBuffer *units)
{
    // No byte yields more than one unit, and four bytes give at most a pair, so two bytes for each
    // input byte are enough. The appends of replacement characters below rely on this and are not
    // checked.
    if (!units->Reserve(units->GetLength() + count * 2 + 2))
        return false;
    unsigned i = 0;
    while (i < count)
    {
        unsigned lead = bytes[i];
        unsigned extra;
        unsigned code;
        if (lead < 0x80)
        {
            extra = 0;
            code = lead;
        }
        else if (lead <= 0xDF)
        {
            extra = 1;
            code = lead & 0x1F;
        }
        else if (lead <= 0xEF)
        {
            extra = 2;
            code = lead & 0x0F;
        }
        else if (lead <= 0xF7)
        {
            extra = 3;
            code = lead & 0x07;
        }
        else
        {
            // Bytes from 0xF8 on start no sequence; each is replaced on its own and decoding goes
            // on with the next.
            EngUInt16 unit = TEXT_FILE_REPLACEMENT_CHAR;
            units->Append(&unit, 2);
            i++;
            continue;
        }
        // With count 5, a two-byte lead at index 4 gives 4 + 1 >= 5 and is cut off. A single byte
        // never gets here, as i is below count.
        if (i + extra >= count)
        {
            // The line ends inside the sequence.
            EngUInt16 unit = TEXT_FILE_REPLACEMENT_CHAR;
            units->Append(&unit, 2);
            break;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        for (unsigned k = 1; k <= extra; k++)
            code = (code << 6) | (bytes[i + k] & 0x3F);
        i += extra + 1;
        // Four bytes can encode up to 0x1FFFFF. The limit keeps the first unit of the pair within
        // 0xD800 to 0xDBFF.
        if (code > 0x10FFFF)
            code = 0x10FFFF;
        if (code > 0xFFFF)
        {
            // Example: 0x1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            EngUInt16 pair[2] = {static_cast<EngUInt16>(0xD800 | (code >> 10)),
                                 static_cast<EngUInt16>(0xDC00 | (code & 0x3FF))};
            if (!units->Append(pair, 4))
                return false;
        }
        else
        {
            EngUInt16 unit = static_cast<EngUInt16>(code);
            if (!units->Append(&unit, 2))
                return false;
        }
    }
    return true;
}

// Units up to 0xFF become the byte of the same value; others become the first character of
// default_char, or '?' without one. U+0041 U+20AC gives "A?" and sets used_default. units must not
// lie in out, which is cleared first.
char TextFileConvertUnitsToCodePage(const EngUInt16 *units, unsigned count, const char *default_char,
                                    char *used_default, TextFileBuffer *out)
{
    // Room for twice the unit count plus one, as a multi-byte code page would need.
    out->Clear();
    if (!out->Reserve(count * 2 + 1))
        return false;
    unsigned char replacement =
        static_cast<unsigned char>(default_char && *default_char ? *default_char : '?');
    char replaced = false;
    // Written directly, without Append. At most one byte is written for each unit, so the reserved
    // block suffices and dst stays valid.
    unsigned char *dst = out->GetBytes();
    unsigned n = 0;
    for (unsigned i = 0; i < count; i++)
    {
        EngUInt16 unit = units[i];
        if (unit <= 0xFF)
        {
            dst[n++] = static_cast<unsigned char>(unit);
            continue;
        }
        // A surrogate pair is one character: one default character for both units.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            i++;
        dst[n++] = replacement;
        replaced = true;
    }
    // Makes the bytes written above count as the text and terminates them.
    out->SetLength(n);
    if (used_default)
        *used_default = replaced;
    return true;
}

// --- TextFile ---

TextFile::TextFile() = default;

TextFile::~TextFile()
{
    Close();
}

// Opens a file for reading; other modes are refused. Answers 0, or -2 for any failure, after which
// the object is closed and can be opened again.
int TextFile::Open(const char *path, int mode, int encoding, int buffer_size)
{
    if (m_mode != TEXT_FILE_MODE_CLOSED)
        Close();
    if (!path || !*path)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return -2;
    }
    if (mode == TEXT_FILE_MODE_CREATE || mode == TEXT_FILE_MODE_APPEND)
    {
        DebugError(ENG_FUNC, "Writing text files is not supported (mode %d) <%s>", mode, path);
        return -2;
    }
    if (mode != TEXT_FILE_MODE_READ)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return -2;
    }
    // Cleared so that the message below does not show an error from an earlier call.
    errno = 0;
    if (!m_file.OpenForReading(path, false, false))
    {
        int error = errno;
        DebugError(ENG_FUNC, "OpenFileError (%lu %s %s)", static_cast<unsigned long>(error), path,
                   TextFileSystemText(error));
        return -2;
    }
    // The reader keeps this pointer for its messages, so it needs a copy that outlives the
    // caller's text.
    m_path = EngMallocStringFromString(path, false, "TextFile::Open");
    if (!m_path)
    {
        m_file.Close();
        return -2;
    }
    m_mode = mode;
    m_requested_encoding = encoding;
    m_buffer_size = buffer_size;
    if (ChooseReader(buffer_size) != 0)
    {
        Close();
        return -2;
    }
    // ChooseReader also answers 0 when the allocation of the reader gave null, so this is tested
    // separately.
    if (!m_reader)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        Close();
        return -2;
    }
    return 0;
}

// Only a request for ANSI skips the detection, and a mark is then read as text. For any other
// request the mark in the file decides, not the requested value.
int TextFile::ChooseReader(int buffer_size)
{
    if (m_requested_encoding == TEXT_FILE_ENCODING_ANSI)
    {
        m_encoding = TEXT_FILE_ENCODING_ANSI;
        m_reader = new (std::nothrow) ANSI_TextFileReader(this, m_path, &m_file, buffer_size);
        return 0;
    }
    unsigned char b = 0;
    // Read straight from the file, without a reader's buffer, so that the reader made later starts
    // right behind the mark.
    int c = read_1_byte(&b, &m_file, m_path);
    if (c == -2)
        return -2;
    if (c == -1)
    {
        // An empty file: every read answers "end".
        m_encoding = TEXT_FILE_ENCODING_ANSI;
        m_reader = new (std::nothrow) TextFileReader(m_path, &m_file, buffer_size);
        return 0;
    }
    // The length keeps the filling zero of the two-byte marks from being compared.
    static const struct
    {
        unsigned char mark[3];
        int length;
        int encoding;
    } marks[] = {
        {{0xEF, 0xBB, 0xBF}, 3, TEXT_FILE_ENCODING_UTF8},
        {{0xFE, 0xFF, 0}, 2, TEXT_FILE_ENCODING_UTF16BE},
        {{0xFF, 0xFE, 0}, 2, TEXT_FILE_ENCODING_UTF16LE},
    };
    int found = TEXT_FILE_ENCODING_ANSI;
    for (const auto &m : marks)
    {
        if (c != m.mark[0])
            continue;
        int k = 1;
        for (; k < m.length; k++)
        {
            int next = read_1_byte(&b, &m_file, m_path);
            if (next == -2)
                return -2;
            // The end of the file gives -1, which equals no mark byte, so a file shorter than its
            // mark falls back to ANSI.
            if (next != m.mark[k])
                break;
        }
        if (k == m.length)
            found = m.encoding;
        // The marks differ in their first byte, so no other one can match.
        break;
    }
    m_encoding = found;
    switch (found)
    {
        case TEXT_FILE_ENCODING_UTF8:
            m_reader = new (std::nothrow) UTF8_TextFileReader(m_path, &m_file, buffer_size);
            break;
        case TEXT_FILE_ENCODING_UTF16BE:
            m_reader = new (std::nothrow) UTF16BE_TextFileReader(m_path, &m_file, buffer_size);
            break;
        case TEXT_FILE_ENCODING_UTF16LE:
            m_reader = new (std::nothrow) UTF16LE_TextFileReader(m_path, &m_file, buffer_size);
            break;
        default:
            // No mark, or only the start of one: the text begins at the first byte.
            if (!m_file.Rewind())
                return -2;
            m_reader = new (std::nothrow) ANSI_TextFileReader(this, m_path, &m_file, buffer_size);
            break;
    }
    return 0;
}

int TextFile::ReadLine(char *used_default, TextFileBuffer *line)
{
    if (used_default)
        *used_default = false;
    if (!line)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return -1;
    }
    // Cleared before anything can fail, so after -1 the caller does not see the previous line
    // again.
    line->Clear();
    if (m_mode != TEXT_FILE_MODE_READ || !m_reader)
        return -1;
    return m_reader->ReadLine(used_default, line);
}

int TextFile::ReadChar()
{
    if (m_mode != TEXT_FILE_MODE_READ || !m_reader)
        return -1;
    return m_reader->ReadChar();
}

// Files are only read, so there is nothing to write out; Close returns this result.
int TextFile::Flush()
{
    return 0;
}

// May be called repeatedly; a closed object answers 0.
int TextFile::Close()
{
    if (m_mode == TEXT_FILE_MODE_CLOSED && !m_reader && !m_path)
        return 0;
    int result = Flush();
    // The reader goes first, since it holds pointers to the file and the path released below.
    delete m_reader;
    m_reader = nullptr;
    m_file.Close();
    if (m_path)
        EngFree(m_path, false, "TextFile::Open");
    m_path = nullptr;
    m_mode = TEXT_FILE_MODE_CLOSED;
    return result;
}
