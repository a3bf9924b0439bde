-- The demo's target tables that the single-table sessions load into, for an Oracle target written
-- as scripts (oracle_script_ddl=): the tables the scripts expect to exist already. The session of all
-- tables creates its own.
create table "CUSTOMER_LIST" (
"CUSTOMER_ID" number(10) not null ,
"NAME" varchar2(80) not null ,
"CITY" varchar2(40),
"JOINED" date,
"CREDIT" number(12,2),
CONSTRAINT pk_CUSTOMER_LIST PRIMARY KEY("CUSTOMER_ID")
);

create table "ORDER_TOTALS" (
"ORDER_ID" number(10) not null ,
"CUSTOMER_NAME" varchar2(80),
"ORDERED_AT" timestamp,
"LINE_COUNT" number(10),
"NET_TOTAL" number(14,2),
CONSTRAINT pk_ORDER_TOTALS PRIMARY KEY("ORDER_ID")
);

create table "ORDERS_ARCHIVE" (
"ORDER_ID" number(10) not null ,
"CUSTOMER_ID" number(10) not null ,
"ORDERED_AT" timestamp not null ,
"SHIPPED_ON" date,
"STATUS" varchar2(12) not null ,
"TOTAL" number(14,2),
"TRACKING_NO" number(19),
"NOTE" clob,
CONSTRAINT pk_ORDERS_ARCHIVE PRIMARY KEY("ORDER_ID")
);
