/*
 * Checks the language object types. A CBasicObject deleted through its CLanguageObject base takes
 * its field, value description and value with it. A constant holds its CBasicData. A CFunction
 * reports the name, key, id, return type, parameter types and function description it was built
 * with, and compares with others by id alone.
 */
#include <gtest/gtest.h>

#include "language/LanguageObject.h"

using namespace LanugageV4;

TEST(LanguageObject, VariableOwnsItsFieldAndDescription)
{
    CValueDesObject* des = new CValueDesObject(3, 0, nullptr);
    // The description is built for an 8-bit integer field from a brace list of name=value pairs,
    // and Analyze must succeed before the description is attached to a field.
    ASSERT_TRUE(des->Analyze(TYPE_INT8, "{off=0,on=1}"));
    CLanguageObject* variable = new CBasicObject("灯光", new CLanguageField(TYPE_INT8, false, "K-12", des), 4, nullptr);
    EXPECT_EQ(variable->GetName(), "灯光");
    CLanguageField* field = variable->GetLf();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDataType(), TYPE_INT8);
    EXPECT_FALSE(field->IsConst());
    EXPECT_TRUE(field->IsBasicDataType());
    EXPECT_EQ(field->GetValueDes(), des);
    // Changing the string taken from GetKey must leave the field's own key as it was.
    std::string key = field->GetKey();
    key += "changed";
    EXPECT_EQ(field->GetKey(), "K-12");
    CBasicObject* basic = static_cast<CBasicObject*>(variable);
    EXPECT_EQ(basic->GetId(), 4);
    EXPECT_EQ(basic->GetDataValue(), nullptr);
    delete variable; // through the base: the value, field and description go with it
}

TEST(LanguageObject, ConstantOwnsItsValue)
{
    CBasicObject constant("上限", new CLanguageField(TYPE_INT32, true, "", nullptr), 9, new CBasicData(100));
    EXPECT_TRUE(constant.GetLf()->IsConst());
    EXPECT_EQ(constant.GetLf()->GetKey(), "");
    EXPECT_EQ(constant.GetLf()->GetValueDes(), nullptr);
    ASSERT_NE(constant.GetDataValue(), nullptr);
    EXPECT_EQ(constant.GetDataValue()->GetInt32(), 100);

    // A bare CLanguageObject made with a null field reports null from GetLf.
    CLanguageObject bare("x", nullptr);
    EXPECT_EQ(bare.GetLf(), nullptr);
}

TEST(LanguageObject, FunctionKeepsItsSignatureAndDescription)
{
    CFuncDesObject* des = new CFuncDesObject(2, 0, nullptr);
    // The description is analyzed against the same two parameter types the function is then given.
    ASSERT_TRUE(des->Analyze({TYPE_INT32, TYPE_DOUBLE}, "[0,10];"));
    CFunction function("延时", "F-1", 3, TYPE_VOID, {TYPE_INT32, TYPE_DOUBLE}, des);
    EXPECT_EQ(function.GetName(), "延时");
    EXPECT_EQ(function.GetFunctionKey(), "F-1");
    EXPECT_EQ(function.GetId(), 3);
    EXPECT_EQ(function.GetReturnDT(), TYPE_VOID);
    EXPECT_EQ(function.GetFuncDes(), des);
    std::vector<DataType> params = function.GetParamsList();
    EXPECT_EQ(params, (std::vector<DataType>{TYPE_INT32, TYPE_DOUBLE}));
    params.clear();
    // Clearing the local list leaves two parameters when the function is asked again.
    EXPECT_EQ(function.GetParamsList().size(), 2u);

    CFunction bare("f", "F-2", 0, TYPE_INT32, {}, nullptr);
    EXPECT_TRUE(bare.GetParamsList().empty());
    EXPECT_EQ(bare.GetFuncDes(), nullptr);
}

TEST(LanguageObject, FunctionsAreOrderedByIdAlone)
{
    CFunction three("b", "k1", 3, TYPE_VOID, {}, nullptr);
    CFunction five("a", "k0", 5, TYPE_VOID, {}, nullptr);
    CFunction alsoFive("c", "k2", 5, TYPE_INT8, {TYPE_INT8}, nullptr);
    EXPECT_TRUE(three < five);
    EXPECT_TRUE(five > three);
    EXPECT_FALSE(three > five);
    EXPECT_FALSE(five < three);
    // five and alsoFive differ in name, key, return type and parameters but share id 5, so neither
    // is less or greater than the other.
    EXPECT_FALSE(five < alsoFive);
    EXPECT_FALSE(five > alsoFive);
}
