#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <optional>

/*  The host state block's frame, written out independently of the plug-in's own code: four magic bytes "VC2!",
    the text's byte count as a little-endian 32-bit number, the text, one zero byte. Plain juce_core, so the host
    tests, which link nothing of the plug-in, share it. */
namespace StateBlockFraming
{
    inline juce::String xmlHeader()   { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "; }

    /** A block around `text`, with its true length unless `lengthField` says otherwise, and other magic bytes
        when asked. */
    inline juce::MemoryBlock frame (const juce::String& text, std::optional<juce::int32> lengthField = {},
                                    const char* magic = "VC2!")
    {
        juce::MemoryOutputStream out;
        out.write (magic, 4);
        out.writeInt (lengthField.value_or ((juce::int32) text.getNumBytesAsUTF8()));
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    /** Rewrites the length field of a block in place. */
    inline void setLengthField (juce::MemoryBlock& block, juce::uint32 length)
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
        std::memcpy (static_cast<char*> (block.getData()) + 4, &littleEndian, 4);
    }

    /** The text a block carries, as far as its length field says; empty when it is not a block of this form.
        Whatever a host wrapper appends after the zero byte is left out. */
    inline juce::String textOf (const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const char*> (block.getData());

        if (block.getSize() < 9 || std::memcmp (bytes, "VC2!", 4) != 0)
            return {};

        const auto length = juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 8);
        return juce::String::fromUTF8 (bytes + 8, (int) length);
    }
}
