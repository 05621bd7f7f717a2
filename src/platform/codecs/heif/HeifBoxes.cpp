/*
 * Reads the box structure of a HEIF file directly, so that questions libheif leaves open can be
 * answered before it decodes anything. Both entry points begin with readMeta, which collects views
 * of the meta box's children, and use itemTypes to learn what each item is. primaryCanvas then
 * finds the primary item's descriptor through locate and reads the size out of it, while
 * derivationsResolve follows the dimg references. Boxes steps from box to box and Fields reads
 * inside one; both stop at damage instead of throwing, so a caller sees missing data, not an
 * exception.
 */
#include "../ByteOrder.h"
#include "HeifSupport.h"

#include <cstring>
#include <map>
#include <optional>

namespace lumigraf::heif {

namespace {

// A box of an ISO media file: its type and its payload.
struct Box {
    // Points at four bytes inside the viewed data, with no terminating zero, so it is compared
    // through isType and must not outlive that data. Null until Boxes::next has filled the box.
    const std::uint8_t* type = nullptr;
    ByteView payload;
};

// The boxes one after another in data; stops at the first damaged one.
class Boxes {
public:
    explicit Boxes(ByteView data) : m_rest(data) {}

    // Fills box and moves past it. On false neither box nor the position has changed, so a further
    // call gives false again.
    bool next(Box& box) {
        if (m_rest.size() < 8) {
            return false;
        }
        std::uint64_t size = be32(m_rest.data());
        std::size_t header = 8;
        // A size of 1 means the real size is a 64-bit number after the type, which makes the
        // header 16 bytes long instead of 8.
        if (size == 1) {
            if (m_rest.size() < 16) {
                return false;
            }
            size = (std::uint64_t(be32(m_rest.data() + 8)) << 32) | be32(m_rest.data() + 12);
            header = 16;
        } else if (size == 0) {
            // A size of 0 means the box runs to the end of the data that holds it.
            size = m_rest.size();
        }
        // The lower bound keeps the payload length below from wrapping and makes each step move
        // forward: a stated size of 4 with an 8-byte header ends the walk here.
        if (size < header || size > m_rest.size()) {
            return false;
        }
        box.type = m_rest.data() + 4;
        box.payload = m_rest.subspan(header, static_cast<std::size_t>(size) - header);
        m_rest = m_rest.subspan(static_cast<std::size_t>(size));
        return true;
    }

private:
    ByteView m_rest;
};

bool isType(const Box& box, const char* type) {
    return std::memcmp(box.type, type, 4) == 0;
}

// Reads big-endian fields of 0, 1, 2, 4 or 8 bytes in turn; once past the end
// every read gives 0 and ok() turns false.
class Fields {
public:
    explicit Fields(ByteView data) : m_data(data) {}

    std::uint64_t read(std::size_t bytes) {
        // The inner min keeps the subtraction from wrapping. A read that does not fit takes
        // nothing, and m_ok then makes each later read fail too, even one that would fit, so
        // callers can read several fields and ask ok() once.
        if (bytes > m_data.size() - std::min(m_at, m_data.size()) || !m_ok) {
            m_ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            value = (value << 8) | m_data[m_at + i];
        }
        m_at += bytes;
        return value;
    }
    bool ok() const { return m_ok; }

private:
    ByteView m_data;
    std::size_t m_at = 0;
    bool m_ok = true;
};

struct Location {
    int method = 0; // 0: offset in the file, 1: offset in the idat box
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool found = false;
};

// The first extent of item `id` in an iloc box.
Location locate(ByteView iloc, std::uint32_t id) {
    Fields f(iloc);
    const auto version = f.read(1);
    f.read(3);
    const auto sizes = f.read(1);
    const auto more = f.read(1);
    // Each half byte is a field width in bytes: a sizes byte of 0x44 gives 4-byte offsets and
    // 4-byte lengths, and a width of 0 makes the field read as 0.
    const std::size_t offsetSize = sizes >> 4;
    const std::size_t lengthSize = sizes & 15;
    const std::size_t baseSize = more >> 4;
    // Version 0 has no extent index, so these four bits are ignored there and the index read below
    // takes no bytes.
    const std::size_t indexSize = version >= 1 ? (more & 15) : 0;
    const auto count = f.read(version < 2 ? 2 : 4);
    // The count comes from the file and may be far too large; f.ok() ends the loop as soon as the
    // data runs out.
    for (std::uint64_t i = 0; i < count && f.ok(); ++i) {
        Location location;
        const auto itemId = f.read(version < 2 ? 2 : 4);
        if (version >= 1) {
            location.method = static_cast<int>(f.read(2) & 15);
        }
        f.read(2); // data reference index
        const auto base = f.read(baseSize);
        const auto extents = f.read(2);
        for (std::uint64_t e = 0; e < extents && f.ok(); ++e) {
            f.read(indexSize);
            const auto offset = f.read(offsetSize);
            const auto length = f.read(lengthSize);
            // Later extents are still read, since the next item's entry starts only after them.
            if (e == 0) {
                location.offset = base + offset;
                location.length = length;
            }
        }
        if (itemId == id && f.ok() && extents > 0) {
            location.found = true;
            return location;
        }
    }
    return {};
}

// The item types of an iinf box by item ID.
std::map<std::uint32_t, std::string> itemTypes(ByteView iinf) {
    std::map<std::uint32_t, std::string> types;
    Fields head(iinf);
    const auto version = head.read(1);
    // Skips version, flags and the entry count, which is 2 bytes wide in version 0 and 4 after
    // that. The count itself is not used: the entries are walked until the box ends.
    const std::size_t skip = 4 + (version == 0 ? 2 : 4);
    if (iinf.size() < skip) {
        return types;
    }
    Boxes entries(iinf.subspan(skip));
    Box infe;
    while (entries.next(infe)) {
        if (!isType(infe, "infe")) {
            continue;
        }
        Fields f(infe.payload);
        const auto infeVersion = f.read(1);
        f.read(3);
        // Entries before version 2 carry no four-character type. Their items stay out of the map,
        // so a dimg reference to one counts as unresolved.
        if (infeVersion < 2) {
            continue;
        }
        const auto itemId = f.read(infeVersion == 2 ? 2 : 4);
        f.read(2); // protection index
        const auto type = f.read(4);
        if (f.ok()) {
            // Puts the number back into characters, high byte first: 0x68766331 becomes "hvc1".
            // The array has no terminating zero, hence the explicit length of 4.
            const char text[] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
            // emplace keeps the first entry when an item ID appears twice.
            types.emplace(static_cast<std::uint32_t>(itemId), std::string(text, 4));
        }
    }
    return types;
}

// The boxes of the file's meta box that say which items it holds and where.
struct Meta {
    std::optional<std::uint32_t> primary;
    ByteView iinf;
    ByteView iloc;
    ByteView idat;
    ByteView iref;
};

// Uses the first meta box at the top level that can hold its version and flags, whose 4 bytes are
// skipped to reach the children. Without one, the walk over an empty payload leaves primary unset
// and the views empty. If a child box is repeated, the last one counts.
Meta readMeta(ByteView file) {
    Boxes top(file);
    Box box;
    ByteView payload;
    while (top.next(box)) {
        if (isType(box, "meta") && box.payload.size() >= 4) {
            payload = box.payload.subspan(4);
            break;
        }
    }
    Meta meta;
    Boxes children(payload);
    while (children.next(box)) {
        if (isType(box, "pitm")) {
            Fields f(box.payload);
            const auto version = f.read(1);
            f.read(3);
            const auto id = f.read(version == 0 ? 2 : 4);
            if (f.ok()) {
                meta.primary = static_cast<std::uint32_t>(id);
            }
        } else if (isType(box, "iinf")) {
            meta.iinf = box.payload;
        } else if (isType(box, "iloc")) {
            meta.iloc = box.payload;
        } else if (isType(box, "idat")) {
            meta.idat = box.payload;
        } else if (isType(box, "iref")) {
            meta.iref = box.payload;
        }
    }
    return meta;
}

bool isDecodedItemType(const std::string& type) {
    return type == "hvc1" || type == "av01" || type == "grid" || type == "iden" || type == "iovl";
}

} // namespace

Canvas primaryCanvas(ByteView file) {
    const Meta meta = readMeta(file);
    const std::optional<std::uint32_t> primary = meta.primary;
    const ByteView iloc = meta.iloc;
    const ByteView idat = meta.idat;
    Canvas canvas;
    // Kind stays Coded here and for any type but grid and iovl, including a primary item that has
    // no entry in iinf.
    if (!primary) {
        return canvas;
    }
    const std::map<std::uint32_t, std::string> types = itemTypes(meta.iinf);
    const auto found = types.find(*primary);
    const std::string type = found == types.end() ? std::string() : found->second;
    if (type != "grid" && type != "iovl") {
        return canvas;
    }
    // A grid gives its rows and columns, an overlay its four fill values, before the
    // size of the picture they make.
    const std::size_t before = 2 + (type == "grid" ? 2 : 8);
    // Set ahead of the checks, so that each early return below reports a descriptor that could not
    // be read; only a complete read replaces it with Derived.
    canvas.kind = Canvas::Kind::Unreadable;
    const Location location = locate(iloc, *primary);
    const ByteView source = location.method == 1 ? idat : file;
    // The offset is tested first, so the subtraction after it cannot wrap, as it could if offset
    // and length were added and compared with the size.
    if (!location.found || location.method > 1 || location.offset > source.size() ||
        location.length > source.size() - location.offset) {
        return canvas;
    }
    // A length of 0 stands for everything from the offset to the end of the source.
    const std::size_t length = location.length == 0
                                   ? source.size() - static_cast<std::size_t>(location.offset)
                                   : static_cast<std::size_t>(location.length);
    Fields f(source.subspan(static_cast<std::size_t>(location.offset), length));
    f.read(1); // version
    const auto flags = f.read(1);
    f.read(before - 2);
    // Bit 0 of the flags chooses 32-bit sides over 16-bit ones. With flags 0, a grid's bytes 4 to
    // 7 of 0F A0 0B B8 give 4000 x 3000.
    const std::size_t fieldSize = (flags & 1) ? 4 : 2;
    const auto width = f.read(fieldSize);
    const auto height = f.read(fieldSize);
    if (f.ok()) {
        canvas.kind = Canvas::Kind::Derived;
        canvas.width = static_cast<std::uint32_t>(width);
        canvas.height = static_cast<std::uint32_t>(height);
    }
    return canvas;
}

bool derivationsResolve(ByteView file) {
    const Meta meta = readMeta(file);
    if (meta.iref.size() < 4) {
        return true;
    }
    const std::map<std::uint32_t, std::string> types = itemTypes(meta.iinf);
    // The version byte of iref sets the width of the item IDs in all its references.
    const std::size_t idSize = meta.iref[0] == 0 ? 2 : 4;
    Boxes references(meta.iref.subspan(4));
    Box reference;
    while (references.next(reference)) {
        if (!isType(reference, "dimg")) {
            continue;
        }
        Fields f(reference.payload);
        f.read(idSize); // the derived item
        const auto count = f.read(2);
        for (std::uint64_t i = 0; i < count && f.ok(); ++i) {
            const auto target = types.find(static_cast<std::uint32_t>(f.read(idSize)));
            // ok() is asked after the read because a failed read gives 0, which would otherwise be
            // looked up as item 0. A list that is cut short therefore ends the loop without making
            // the result false.
            if (f.ok() && (target == types.end() || !isDecodedItemType(target->second))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace lumigraf::heif
