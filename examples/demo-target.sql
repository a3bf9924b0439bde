-- The demo's target tables that the single-table sessions load into; the session of all tables
-- creates its own. Written for SQLite and PostgreSQL alike.
drop table if exists customer_list;
create table customer_list (
    customer_id integer primary key,
    name varchar(80) not null,
    city varchar(40),
    joined date,
    credit numeric(12,2)
);
drop table if exists order_totals;
create table order_totals (
    order_id integer primary key,
    customer_name varchar(80),
    ordered_at timestamp,
    line_count integer,
    net_total numeric(14,2)
);
drop table if exists orders_archive;
create table orders_archive (
    order_id integer primary key,
    customer_id integer not null,
    ordered_at timestamp not null,
    shipped_on date,
    status varchar(12) not null,
    total numeric(14,2),
    tracking_no bigint,
    note text
);
