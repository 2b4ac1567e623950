#pragma once

#include <QByteArray>
#include <cstdint>

// Appends little-endian fields, as the BMP, icon, pointer and WAV headers store them.
class LittleEndian {
public:
    explicit LittleEndian(QByteArray& out) : m_out(out) {}

    void u8(std::uint32_t v) { m_out.append(char(v & 0xFF)); }
    void u16(std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void tag(const char (&fourCc)[5]) { m_out.append(fourCc, 4); }
    void zeros(int count) { m_out.append(count, '\0'); }

private:
    QByteArray& m_out;
};
