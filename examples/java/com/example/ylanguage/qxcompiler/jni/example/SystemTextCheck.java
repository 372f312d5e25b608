package com.example.ylanguage.qxcompiler.jni.example;

/**
 * What a host checks in a system text it takes from others before it compiles: that its conversion script comes
 * inline. A system text is accepted only when it is a JSON object whose member "GlossaryInfo" is an object whose
 * member "LuaData" is an object whose member "type" is the number 1; "data" then holds the script in Base64. With
 * "type" 0 or missing, or without "LuaData" (then ./lua/GlossaryCover.lua), the compiler opens a script by its path,
 * and would read a file of the host's machine that the sender names.
 */
public final class SystemTextCheck {
    private static final Double INLINE = 1.0;
    private static final char BYTE_ORDER_MARK = '\uFEFF';

    private SystemTextCheck() {}

    /** Null when the text carries its conversion script inline, else why it is refused. */
    public static String refusal(String systemText) {
        // The compiler reads a text behind a byte-order mark as the text.
        String json = systemText.startsWith(String.valueOf(BYTE_ORDER_MARK)) ? systemText.substring(1) : systemText;
        Object root;
        try {
            root = StrictJson.parse(json);
        } catch (IllegalArgumentException notJson) {
            return "the system text is no JSON text: " + notJson.getMessage();
        }
        Object luaData = StrictJson.member(StrictJson.member(root, "GlossaryInfo"), "LuaData");
        if (!(luaData instanceof java.util.Map))
            return "the system text has no object \"LuaData\" in an object \"GlossaryInfo\": the compiler would open "
                    + "a conversion script by path";
        if (!INLINE.equals(StrictJson.member(luaData, "type")))
            return "\"type\" of \"LuaData\" is not the number 1: the compiler would open \"data\" as a path";
        return null;
    }
}
