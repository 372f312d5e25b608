package com.example.ylanguage.qxcompiler.jni.example;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * A small, strict JSON reader (RFC 8259, nothing more): a text is one value with white space around it, or it is
 * refused with an IllegalArgumentException. An object is a Map in member order, an array a List, a string a String
 * with its escapes decoded, a number a Double, true and false Booleans, null {@link #NULL}. Of a member name given
 * twice the first member counts: the compiler refuses such a text anyway. Reading takes time in proportion to the
 * text; values nested deeper than {@link #MAX_DEPTH} are refused.
 */
public final class StrictJson {
    /** JSON's null. */
    public static final Object NULL = new Object();
    /** The deepest nesting read; no file or answer of the compiler comes near it. */
    public static final int MAX_DEPTH = 64;

    private final String text;
    private int at;
    private int depth;

    private StrictJson(String text) {
        this.text = text;
    }

    /** The one value of the text. */
    public static Object parse(String text) {
        StrictJson json = new StrictJson(text);
        Object value = json.value();
        json.space();
        if (json.at != text.length())
            throw json.fail("text after the value");
        return value;
    }

    /** The member of an object, or null when the value is no object or has no such member. */
    public static Object member(Object object, String name) {
        return object instanceof Map ? ((Map<?, ?>) object).get(name) : null;
    }

    private Object value() {
        space();
        char c = peek();
        if (c == '{' || c == '[')
            return nested(c);
        if (c == '"')
            return string();
        if (c == 't')
            return word("true", Boolean.TRUE);
        if (c == 'f')
            return word("false", Boolean.FALSE);
        if (c == 'n')
            return word("null", NULL);
        return number();
    }

    private Object nested(char open) {
        if (++depth > MAX_DEPTH)
            throw fail("nested deeper than " + MAX_DEPTH);
        Object value = open == '{' ? object() : array();
        --depth;
        return value;
    }

    private Map<String, Object> object() {
        Map<String, Object> members = new LinkedHashMap<>();
        items('{', '}', () -> {
            space();
            if (peek() != '"')
                throw fail("expected a member name");
            String name = string();
            space();
            expect(':');
            members.putIfAbsent(name, value());
        });
        return members;
    }

    private List<Object> array() {
        List<Object> items = new ArrayList<>();
        items('[', ']', () -> items.add(value()));
        return items;
    }

    /** The comma-separated items between `open` and `close`, each read by `item`. */
    private void items(char open, char close, Runnable item) {
        expect(open);
        space();
        if (peek() == close) {
            at++;
            return;
        }
        char separator;
        do {
            item.run();
            space();
            separator = next();
        } while (separator == ',');
        if (separator != close)
            throw fail("expected , or " + close);
    }

    private String string() {
        expect('"');
        StringBuilder out = new StringBuilder();
        for (char c = next(); c != '"'; c = next()) {
            if (c < 0x20)
                throw fail("a control character in a string");
            out.append(c == '\\' ? escaped() : c);
        }
        return out.toString();
    }

    private char escaped() {
        char c = next();
        switch (c) {
        case '"': case '\\': case '/': return c;
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'u': return hexUnit();
        default: throw fail("an unknown escape \\" + c);
        }
    }

    private char hexUnit() {
        int unit = 0;
        for (int i = 0; i < 4; i++) {
            int digit = Character.digit(next(), 16);
            if (digit < 0)
                throw fail("expected four hex digits");
            unit = unit << 4 | digit;
        }
        return (char) unit;
    }

    /** -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? */
    private Double number() {
        int start = at;
        skip('-');
        if (!skip('0') && digits() == 0)
            throw fail("no value");
        if (skip('.') && digits() == 0)
            throw fail("expected a digit");
        if (skip('e') || skip('E')) {
            if (!skip('+'))
                skip('-');
            if (digits() == 0)
                throw fail("expected a digit");
        }
        return Double.valueOf(text.substring(start, at));
    }

    private int digits() {
        int start = at;
        while (at < text.length() && text.charAt(at) >= '0' && text.charAt(at) <= '9')
            at++;
        return at - start;
    }

    private boolean skip(char c) {
        if (at < text.length() && text.charAt(at) == c) {
            at++;
            return true;
        }
        return false;
    }

    private Object word(String word, Object value) {
        if (!text.startsWith(word, at))
            throw fail("no value");
        at += word.length();
        return value;
    }

    private void space() {
        while (at < text.length() && " \t\n\r".indexOf(text.charAt(at)) >= 0)
            at++;
    }

    private char peek() {
        if (at >= text.length())
            throw fail("unexpected end");
        return text.charAt(at);
    }

    private char next() {
        char c = peek();
        at++;
        return c;
    }

    private void expect(char c) {
        if (next() != c)
            throw fail("expected " + c);
    }

    private IllegalArgumentException fail(String what) {
        return new IllegalArgumentException(what + " at character " + at);
    }
}
