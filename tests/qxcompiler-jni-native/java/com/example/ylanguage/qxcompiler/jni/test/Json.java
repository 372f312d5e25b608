package com.example.ylanguage.qxcompiler.jni.test;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Just enough JSON for the tests: objects keep their member order, numbers are longs or doubles, and the elements
 * of an array can be had as their own texts.
 */
final class Json {
    static final Object NULL = new Object();

    private final String text;
    private int at;

    private Json(String text) {
        this.text = text;
    }

    static Object parse(String text) {
        Json json = new Json(text);
        Object value = json.value();
        json.space();
        if (json.at != text.length())
            throw json.fail("text after the value");
        return value;
    }

    /** The texts of the elements of a JSON array text, each exactly as it stands there. */
    static List<String> elements(String arrayText) {
        Json json = new Json(arrayText);
        List<String> elements = new ArrayList<>();
        json.items('[', ']', () -> {
            int start = json.at;
            json.value();
            elements.add(arrayText.substring(start, json.at));
        });
        if (json.at != arrayText.length())
            throw json.fail("text after the array");
        return elements;
    }

    @SuppressWarnings("unchecked")
    static Map<String, Object> object(Object value) {
        return (Map<String, Object>) value;
    }

    @SuppressWarnings("unchecked")
    static List<Object> array(Object value) {
        return (List<Object>) value;
    }

    private Object value() {
        space();
        char c = peek();
        if (c == '{')
            return objectValue();
        if (c == '[')
            return arrayValue();
        if (c == '"')
            return string();
        if (text.startsWith("true", at))
            return word("true", Boolean.TRUE);
        if (text.startsWith("false", at))
            return word("false", Boolean.FALSE);
        if (text.startsWith("null", at))
            return word("null", NULL);
        return number();
    }

    private Map<String, Object> objectValue() {
        Map<String, Object> members = new LinkedHashMap<>();
        items('{', '}', () -> {
            String name = string();
            space();
            expect(':');
            members.put(name, value());
        });
        return members;
    }

    private List<Object> arrayValue() {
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
            space();
            item.run();
            space();
            separator = next();
        } while (separator == ',');
        if (separator != close)
            throw fail("expected " + close);
    }

    private String string() {
        expect('"');
        StringBuilder out = new StringBuilder();
        for (char c = next(); c != '"'; c = next()) {
            if (c != '\\') {
                out.append(c);
                continue;
            }
            char escaped = next();
            switch (escaped) {
            case 'b': out.append('\b'); break;
            case 'f': out.append('\f'); break;
            case 'n': out.append('\n'); break;
            case 'r': out.append('\r'); break;
            case 't': out.append('\t'); break;
            case 'u':
                out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                at += 4;
                break;
            default: out.append(escaped);
            }
        }
        return out.toString();
    }

    private Object number() {
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0)
            at++;
        String number = text.substring(start, at);
        if (number.isEmpty())
            throw fail("no value");
        return number.matches("-?\\d+") ? (Object) Long.parseLong(number) : (Object) Double.parseDouble(number);
    }

    private Object word(String word, Object value) {
        at += word.length();
        return value;
    }

    private void space() {
        while (at < text.length() && Character.isWhitespace(text.charAt(at)))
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
        return new IllegalArgumentException(what + " at " + at + " of " + text);
    }
}
